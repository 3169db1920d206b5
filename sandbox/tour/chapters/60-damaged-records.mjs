// Needs chapter 20: Ben has the project on his computer, with Live open on its set.
import assert from "node:assert/strict";
import { writeFileSync } from "node:fs";
import { join } from "node:path";

export const title = "Ben's project records are damaged, and nothing of his is lost";

export async function play({ ben, story, step }) {
  const { projectId } = story;
  const page = `/app/shared/${projectId}`;
  const { folder } = await ben.view.invoke("collab_local", { projectId });
  const redraw = async () => {
    await ben.view.evaluate((path) => {
      history.pushState(null, "", path);
      dispatchEvent(new PopStateEvent("popstate"));
    }, page);
    await ben.view.arriveAt(page);
  };

  await step(ben, "Something damages the state of Ben's project, and he saves", async () => {
    writeFileSync(join(folder, ".tessolar", "state.json"), "{");
    await ben.live.edit("Bass", "clip slide");
    await ben.view.shows("This save is kept as a copy, not as a draft.");
    await ben.view.shows("state.json is damaged");
  });
  await step(ben, "He opens the project again, and his save is among the kept copies", async () => {
    await redraw();
    assert.equal(await ben.view.act("Open in Live"), "The project is on this computer, and Live is opening it.");
    await redraw();
    await ben.view.shows("A save that could not be kept as a draft");
  });
}
