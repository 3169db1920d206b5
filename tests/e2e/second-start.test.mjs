// One running instance, and the share links that reach it.
import assert from "node:assert/strict";
import { MAIN_WINDOW, sandboxTest, until } from "./support.mjs";

const PROJECT = "12345678-9abc-def0-1234-56789abcdef0";

sandboxTest("a second start hands over its share link and exits with 0", async ({ ana }) => {
  await ana.launch();
  await ana.signIn();
  await ana.desktop.xdotool("windowminimize", await ana.desktop.window(MAIN_WINDOW));
  await until("the window to be minimised", async () => !(await ana.desktop.findWindow(MAIN_WINDOW)));

  assert.equal(await ana.startProgram([`tessolar://open/${PROJECT.toUpperCase()}`]).ended, 0);
  await ana.view.arriveAt(`/app/shared/${PROJECT}`);
  await ana.desktop.window(MAIN_WINDOW);
});

sandboxTest("of eight simultaneous starts one stays, also after a crash", async ({ ana }) => {
  await ana.launch();
  await ana.program.stop("SIGKILL");
  await until("the crashed program's processes to end", () => ana.programProcesses().length === 0);

  const starts = Array.from({ length: 8 }, () => ana.startProgram());
  await until("all but one to end", () => starts.filter(({ running }) => running).length <= 1);
  const ended = starts.filter(({ running }) => !running);
  assert.deepEqual(await Promise.all(ended.map((start) => start.ended)), Array(7).fill(0));
  await ana.attach(starts.find(({ running }) => running));
  await ana.view.arriveAt("/desktop/setup");
});
