// The collaboration flows through the real windows, judged by what people have afterwards.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import * as setUp from "../../sandbox/tour/chapters/10-sign-in.mjs";
import * as collaboration from "../../sandbox/tour/chapters/20-collaboration.mjs";
import { sandboxTest } from "./support.mjs";

const readTrimmed = (...path) =>
  readFileSync(join(...path), "utf8")
    .split("\n")
    .map((line) => line.trim())
    .filter(Boolean);

sandboxTest(
  "create, open, edit, share, merge, answer a conflict, undo, and review",
  async (computers) => {
    const stage = { ...computers, story: {}, step: (computer, text, action) => action() };
    await setUp.play(stage);
    await collaboration.play(stage);

    const {
      ana,
      ben,
      story: { projectId },
    } = stage;
    const local = (computer) => computer.view.invoke("collab_local", { projectId });
    const mainLine = () =>
      ana.view.evaluate(async (id) => {
        const { versions } = await (await fetch(`/web/projects/${id}`)).json();
        return versions.filter(({ kind }) => kind === "main").map(({ author, note }) => `${author.name}: ${note}`);
      }, projectId);

    assert.deepEqual(await mainLine(), ["Ana: First version", "Ana: A drum fill", "Ben: A bass run", "Ana: A hook"]);
    for (const { folder, state } of [await local(ana), await local(ben)]) {
      assert.equal(state.baseNumber, 4);
      assert.deepEqual(
        readTrimmed(folder, state.setName).filter((line) => line.startsWith("clip")),
        ["clip four on the floor", "clip fill", "clip slow walk", "clip run", "clip first idea", "clip high hook"],
      );
      assert.equal(readFileSync(join(folder, "Samples/kick.wav"), "utf8"), "boom ".repeat(20_000));
    }

    // The lead that Ben gave up is not lost.
    const { folder } = await local(ben);
    const before = readdirSync(folder);
    await ben.view.act("Reopen");
    const [reopened] = readdirSync(folder).filter((name) => !before.includes(name));
    assert.ok(readTrimmed(folder, reopened).includes("clip low hook"));

    await ben.live.shows(reopened);
    await ben.view.act("Open my set");
    await ben.live.shows((await local(ben)).state.setName);
    await ben.live.edit("Lead", "track Pad");
    await ben.view.fill("note", "A pad");
    await ben.view.act("Send for review");
    assert.match(await ana.view.act("Listen"), /preview with Ben's changes/);
    assert.equal(await ana.view.act("Accept"), "Accepted as version 5.");
    assert.match((await mainLine()).at(-1), /A pad/);
  },
  { computers: 2 },
);
