// What scripts/sandbox runs once everything is built.
import { once } from "node:events";
import { parseArgs } from "node:util";
import { MOST_COMPUTERS, Sandbox } from "./harness/sandbox.mjs";
import { writeDemoSet } from "./tour/demo-set.mjs";
import { playTour } from "./tour/tour.mjs";

const USAGE = `usage: scripts/sandbox [--computers N]          open the program on this display
       scripts/sandbox --tour                   two computers play the main story, unseen
       scripts/sandbox --serve [--computers N]  run unseen until SIGTERM, for other programs to drive`;

function readOptions() {
  try {
    const options = { tour: { type: "boolean" }, serve: { type: "boolean" }, computers: { type: "string" } };
    const { tour, serve, computers: count = "1" } = parseArgs({ options }).values;
    const computers = Number(count);
    if (tour && serve) throw new Error("Choose one of --tour and --serve.");
    if (!Number.isInteger(computers) || computers < 1 || computers > MOST_COMPUTERS) {
      throw new Error(`--computers takes a number from 1 to ${MOST_COMPUTERS}.`);
    }
    return { tour, serve, computers };
  } catch (error) {
    console.error(`${error.message}\n${USAGE}`);
    process.exit(2);
  }
}

const askedToEnd = () => Promise.race(["SIGTERM", "SIGINT", "SIGHUP"].map((signal) => once(process, signal)));

/** Runs the program on every computer until a signal comes, or `use` has ended. */
async function withPrograms(options, use) {
  const signalled = askedToEnd();
  const sandbox = await Sandbox.start(options);
  try {
    await Promise.all(sandbox.computers.map((computer) => computer.launch()));
    await Promise.all(sandbox.computers.map(({ view }) => view.arriveAt("/desktop/setup")));
    await Promise.all(sandbox.computers.map(({ browser }) => browser.disconnect()));
    await Promise.race([signalled, use(sandbox)]);
  } finally {
    await sandbox.stop();
  }
}

function serve({ origin, computers }) {
  console.log(
    JSON.stringify({
      origin,
      computers: computers.map(({ home, debugPort, linkPort }) => ({ home, debugPort, linkPort })),
    }),
  );
  return new Promise(() => {});
}

function host({ computers }) {
  console.log("Tessolar is running on stand-ins. Sign in with any name and e-mail address.");
  for (const computer of computers)
    console.log(`A set to share on ${computer.name}'s computer: ${writeDemoSet(computer)}`);
  console.log("Quit in the tray, or Ctrl+C here, ends the sandbox and removes all its files.");
  return Promise.all(computers.map(({ program }) => program.ended));
}

const { tour, serve: serving, computers } = readOptions();
if (serving) await withPrograms({ computers }, serve);
else if (tour || !process.env.DISPLAY) await playTour();
else await withPrograms({ computers, ownScreens: false }, host);
