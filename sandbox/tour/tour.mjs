// Two computers play the program's main story through its real windows.
//
// Each file of chapters/ is one subject, and they are played in the order of their names. A chapter exports its
// `title` and `play({ sandbox, ana, ben, story, step })`, where `story` holds what earlier chapters leave for later
// ones, and `step(computer, text, action)` prints the text, runs the action and photographs that computer's screen.
import { mkdirSync, readdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { BUILD, SANDBOX } from "../harness/folders.mjs";
import { Sandbox } from "../harness/sandbox.mjs";

const CHAPTERS = join(SANDBOX, "tour/chapters");
/** Another folder may stand in, for a tour that runs beside another. */
const SCREENSHOTS = process.env.TESSOLAR_SANDBOX_TOUR_FOLDER ?? join(BUILD, "tour");

function narrator() {
  let steps = 0;
  return async function step(computer, text, action) {
    const number = String(++steps).padStart(2, "0");
    console.log(`  ${number}  ${text}`);
    try {
      return await action();
    } finally {
      const name = text.toLowerCase().replace(/\W+/g, "-").slice(0, 60).replace(/-$/, "");
      await computer.view?.settled();
      await computer.desktop.screenshot(join(SCREENSHOTS, `${number}-${name}.png`));
    }
  };
}

export async function playTour() {
  rmSync(SCREENSHOTS, { recursive: true, force: true });
  mkdirSync(SCREENSHOTS, { recursive: true });
  const sandbox = await Sandbox.start({ computers: 2 });
  const [ana, ben] = sandbox.computers;
  const stage = { sandbox, ana, ben, story: {}, step: narrator() };
  try {
    for (const file of readdirSync(CHAPTERS).sort()) {
      const { title, play } = await import(join(CHAPTERS, file));
      console.log(`\n${title}`);
      await play(stage);
    }
    console.log(`\nThe tour is over. There is a screenshot of each step in ${SCREENSHOTS}.`);
  } catch (error) {
    console.error(sandbox.logs());
    throw error;
  } finally {
    await sandbox.stop();
  }
}
