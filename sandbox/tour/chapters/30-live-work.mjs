// Needs `story.projectId`, with both at the newest version and Live open on their sets, and leaves it so.
import assert from "node:assert/strict";
import { MAIN_WINDOW } from "../../harness/computer.mjs";
import { until } from "../../harness/wait.mjs";

export const title = "Ana and Ben work at the same time";

const front = async ({ desktop }) => desktop.focus(await desktop.window(MAIN_WINDOW));
const lead = ({ tracks }) => tracks.find(({ name }) => name === "Lead");

async function meet({ ana, ben, step }) {
  await step(ana, "Ana starts live work", async () => {
    await front(ana);
    assert.equal(await ana.view.act("Join live work"), "You have joined.");
    await ana.view.shows("Share the sound");
  });
  await step(ben, "Ben has changed his set meanwhile, so he is asked", async () => {
    await ben.live.edit("Bass", "clip doodle");
    ben.live.lackPlugins("Glimmer");
    await front(ben);
    await ben.view.click("Join live work");
    await ben.view.shows("Your set is not version");
  });
  await step(ben, "Ben's Live saves his newest change over the room's version before opening it, and the switch is taken back", async () => {
    await ben.live.do("add_line", { track: "Bass", line: "clip fill" });
    await ben.live.do("answer_save", { on: true });
    await assert.rejects(ben.view.act("Continue"), /Live saved the set that it had open over the room's version/);
    assert.ok((await ben.live.tracks()).Bass.includes("clip fill"));
    await front(ben);
  });
  await step(ben, "Ben switches to the room's version, whose plug-in he lacks", async () => {
    await ben.live.do("answer_save", { on: false });
    await front(ben);
    await ben.view.click("Join live work");
    await ben.view.shows("Your set is not version");
    assert.match(await ben.view.act("Continue"), /Your own set is kept as .*my copy/);
    assert.ok(!(await ben.live.tracks()).Bass.includes("clip doodle"));
    await front(ben);
    await ben.view.shows("Glimmer is not on this computer");
  });
}

async function shareSound({ ana, ben, step }) {
  await step(ana, "Ana shares the sound of the lead: Tessolar freezes it in her Live, and unfreezes it", async () => {
    assert.equal(await ana.view.act("Share the sound"), "The sound of Lead is shared.");
    assert.equal(lead(await ana.live.do("state")).frozen, false);
    await front(ana);
    await ana.view.shows("Shared by you");
  });
  await step(ben, "Ben's Live plays her sound", async () => {
    await ben.view.shows("Playing Ana's sound");
    assert.equal(lead(await ben.live.do("state")).sharedSound.length, 1);
    await ben.live.bringToFront();
  });
}

async function part({ ana, ben, story: { projectId }, step }) {
  const baseNumber = async ({ view }) => (await view.invoke("collab_local", { projectId })).state.baseNumber;
  const before = await baseNumber(ana);
  await step(ben, "Ben leaves", async () => {
    await front(ben);
    await ben.view.act("Leave");
  });
  await step(ana, "Ana adds a clip and leaves without saving, and it still becomes a version", async () => {
    await ana.live.do("add_line", { track: "Drums", line: "clip jam" });
    await ana.view.act("Leave");
    await ana.live.bringToFront();
    await until("the live work to be saved", async () => (await baseNumber(ana)) === before + 1);
    await front(ana);
    await ana.view.shows("Live work, saved automatically");
  });
  await step(ben, "Ben gets it", async () => {
    ben.live.lackPlugins();
    await ben.view.act("Get changes");
    await until("Ben's Live to show the clip", async () => (await ben.live.tracks()).Drums.includes("clip jam"));
  });
}

export async function play(stage) {
  await meet(stage);
  await shareSound(stage);
  await part(stage);
}
