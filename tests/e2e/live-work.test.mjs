// Live work the whole way: our installer, the script inside the stand-in Live, real key presses, and the relay.
import assert from "node:assert/strict";
import { readdirSync, readFileSync } from "node:fs";
import { join } from "node:path";
import * as setUp from "../../sandbox/tour/chapters/10-sign-in.mjs";
import * as liveWork from "../../sandbox/tour/chapters/30-live-work.mjs";
import { openSharedProject, sandboxTest, until } from "./support.mjs";

const step = (computer, text, action) => action();
const read = (...path) => readFileSync(join(...path), "utf8");

sandboxTest(
  "join, switch, share a sound, leave, and save automatically",
  async ({ ana, ben }) => {
    await setUp.play({ ana, ben, step });
    const projectId = await openSharedProject({ ana, ben });
    await liveWork.play({ ana, ben, story: { projectId }, step });

    const [hers, his] = await Promise.all([ana, ben].map(({ view }) => view.invoke("collab_local", { projectId })));
    assert.deepEqual([hers.state.baseNumber, his.state.baseNumber], [2, 2]);
    assert.match(read(hers.folder, hers.state.setName), /clip jam[^]*Glimmer = bright pad/);
    assert.doesNotMatch(read(hers.folder, hers.state.setName), /frozen/);
    assert.match(
      read(
        his.folder,
        readdirSync(his.folder).find((name) => name.includes("my copy")),
      ),
      /clip doodle/,
    );

    // What reached Ben is what her Live rendered.
    const onlyFileIn = (...path) => {
      const names = readdirSync(join(...path));
      assert.equal(names.length, 1);
      return readFileSync(join(...path, names[0]));
    };
    assert.deepEqual(onlyFileIn(his.folder, ".tessolar/sounds"), onlyFileIn(hers.folder, "Samples/Processed/Freeze"));

    await ana.view.click("Settings");
    assert.match(await ana.view.act("Check Live"), /are ready for live work/);
    await ana.live.do("add_line", { track: "Bass", line: "clip unsaved" });
    await ana.view.act("Save automatically");
    await ana.live.bringToFront();
    await until("the set to be saved", () => read(hers.folder, hers.state.setName).includes("clip unsaved"));
  },
  { computers: 2 },
);
