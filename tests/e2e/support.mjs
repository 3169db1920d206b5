import { spawn } from "node:child_process";
import { once } from "node:events";
import { test } from "node:test";
import { Sandbox } from "../../sandbox/harness/sandbox.mjs";
import { writeDemoSet } from "../../sandbox/tour/demo-set.mjs";
import { until } from "../../sandbox/harness/wait.mjs";

export { MAIN_WINDOW } from "../../sandbox/harness/computer.mjs";
export { until };

/** A test with a sandbox of its own. `body` gets `{ sandbox, ana, ben, context }`, Ben only with two `computers`. */
export function sandboxTest(name, body, { computers = 1 } = {}) {
  test(name, { timeout: 600_000 }, async (context) => {
    const sandbox = await Sandbox.start({ computers });
    context.after(() => sandbox.stop());
    const [ana, ben] = sandbox.computers;
    try {
      await body({ sandbox, ana, ben, context });
    } catch (error) {
      context.diagnostic(sandbox.logs());
      throw error;
    }
  });
}

/**
 * Greets the program as Live's script would, from a program that is named as Live is (the link serves no other), and
 * hangs up. That raises the event `collab://live`.
 */
export async function raiseLiveEvent(computer) {
  const hello = JSON.stringify({ v: 1, type: "hello", script: "1.0", live: "12.1" });
  const greet = `const link = require("node:net").connect(${computer.linkPort}, "127.0.0.1");
    link.write(${JSON.stringify(hello + "\n")});
    link.once("data", () => process.exit(0)).once("error", () => process.exit(1)).once("close", () => process.exit(1));`;
  await until("the program to answer on its link", async () => {
    const [code] = await once(spawn(process.execPath, ["-e", greet], { argv0: "Ableton Live 12 Test.exe" }), "exit");
    return code === 0;
  });
}

/** Ana shares the demo set, and both have it open in Live and on their pages. Gives the project's id. */
export async function openSharedProject({ ana, ben }) {
  await ana.view.click("Choose a set");
  await ana.desktop.choosePath(/^Choose an Ableton Live set$/, writeDemoSet(ana));
  await ana.view.outcome();
  const projectId = await ana.view.evaluate(() => location.pathname.split("/").pop());
  await ana.view.fill("invitee", ben.email);
  await ana.view.act("Invite");
  await ben.view.click("Night Drive");
  await ben.view.invoke("collab_open", { projectId, confirm: true });
  for (const { view } of [ana, ben])
    await until("Live's script", async () => (await view.invoke("collab_live")).setPath);
  return projectId;
}
