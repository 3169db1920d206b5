// Leaves the project's id in `story.projectId`. Afterwards both are at version 4 with Live open on their sets.
import assert from "node:assert/strict";
import { MAIN_WINDOW } from "../../harness/computer.mjs";
import { until } from "../../harness/wait.mjs";
import { writeDemoSet } from "../demo-set.mjs";

export const title = "Ana and Ben work on one set";

const front = async ({ desktop }) => desktop.focus(await desktop.window(MAIN_WINDOW));

/** Edits a track in Live and saves; waits until the save has reached the service as a draft. */
async function edit(computer, { projectId }, track, line) {
  const local = () => computer.view.invoke("collab_local", { projectId });
  const before = (await local()).state.lastDraftId;
  await computer.live.edit(track, line);
  await until("the draft to be uploaded", async () => ![before, null].includes((await local()).state.lastDraftId));
}

async function share(computer, note) {
  await front(computer);
  await computer.view.fill("note", note);
  return computer.view.act("Share");
}

/** Waits until Live shows the set that the project folder now holds, and gives its tracks. */
async function heard(computer, { projectId }) {
  const { state } = await computer.view.invoke("collab_local", { projectId });
  await computer.live.shows(state.setName);
  return computer.live.tracks();
}

async function startProject({ ana, ben, story, step }) {
  await step(ana, "Ana chooses a set to share", async () => {
    await ana.view.click("Choose a set");
    await ana.desktop.window(/^Choose an Ableton Live set$/);
  });
  await step(ana, "It becomes a project, and opens in Live", async () => {
    await ana.desktop.choosePath(/^Choose an Ableton Live set$/, writeDemoSet(ana));
    assert.match(await ana.view.outcome(), /^Your project now lives in/);
    story.projectId = await ana.view.evaluate(() => location.pathname.split("/").pop());
    await heard(ana, story);
  });
  await step(ana, "Ana invites Ben", async () => {
    await front(ana);
    await ana.view.fill("invitee", ben.email);
    await ana.view.act("Invite");
  });
  await step(ben, "Ben follows her share link, and is asked before it opens", async () => {
    assert.equal(await ben.startProgram([`tessolar://open/${story.projectId}`]).ended, 0);
    await ben.view.arriveAt(`/app/shared/${story.projectId}`);
    await ben.view.click("Open in Live");
    await ben.view.shows("Before you open this project");
  });
  await step(ben, "Ben has the same set in his Live", async () => {
    await ben.view.act("Open anyway");
    assert.deepEqual(await heard(ben, story), await ana.live.tracks());
  });
}

async function combineChanges({ ana, ben, story, step }) {
  await step(ana, "Ana adds a fill to the drums and saves", () => edit(ana, story, "Drums", "clip fill"));
  await step(ben, "Ben adds a run to the bass and saves", () => edit(ben, story, "Bass", "clip run"));
  await step(ana, "Ana shares", async () => assert.equal(await share(ana, "A drum fill"), "Shared as version 2."));
  await step(ben, "Ben is behind, so he cannot share yet", async () => {
    assert.match(await share(ben, "A bass run"), /Get changes first/);
  });
  await step(ben, "Ben gets her changes, combined with his own", async () => {
    assert.match(await ben.view.act("Get changes"), /Ana changed Drums/);
    const { Drums, Bass } = await heard(ben, story);
    assert.ok(Drums.includes("clip fill") && Bass.includes("clip run"));
  });
  await step(ben, "Now Ben shares", async () => assert.equal(await share(ben, "A bass run"), "Shared as version 3."));
  await step(ana, "Ana gets his changes", async () => {
    await ana.view.act("Get changes");
    assert.deepEqual(await heard(ana, story), await ben.live.tracks());
  });
}

async function answerConflict({ ana, ben, story, step }) {
  const takeHerLead = async () => {
    await ben.view.click("Take theirs");
    await ben.view.act("Combine");
    assert.deepEqual((await heard(ben, story)).Lead, (await ana.live.tracks()).Lead);
  };
  await step(ana, "Both change the lead, and Ana shares first", async () => {
    await edit(ben, story, "Lead", "clip low hook");
    await edit(ana, story, "Lead", "clip high hook");
    assert.equal(await share(ana, "A hook"), "Shared as version 4.");
  });
  await step(ben, "Ben has to choose", async () => {
    await front(ben);
    await ben.view.click("Get changes");
    await ben.view.shows("Both of you changed this");
  });
  await step(ben, "Ben takes her lead", takeHerLead);
  await step(ben, "Ben undoes the merge, and his own lead is back", async () => {
    await ben.view.act("Undo merge");
    assert.ok((await heard(ben, story)).Lead.includes("clip low hook"));
  });
  await step(ben, "Hers was better after all", async () => {
    await ben.view.click("Get changes");
    await takeHerLead();
  });
}

export async function play(stage) {
  await startProject(stage);
  await combineChanges(stage);
  await answerConflict(stage);
}
