// Starting, signing in, and ending.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { freePort } from "../../sandbox/harness/ports.mjs";
import { run } from "../../sandbox/harness/processes.mjs";
import { MAIN_WINDOW, sandboxTest, until } from "./support.mjs";

sandboxTest("the first start lands on the setup page, and a sign-in survives a restart", async ({ sandbox, ana }) => {
  await ana.launch();
  await ana.view.arriveAt("/desktop/setup");
  await ana.desktop.window(MAIN_WINDOW);
  assert.equal((await ana.view.invoke("desktop_info")).hasToken, false);

  await ana.signIn();
  const { email, token, deviceId } = await sandbox.service.ask("POST", "/web/sign-in", { email: ana.email });
  await ana.view.invoke("save_device_token", { email, token, id: deviceId });
  assert.equal(await ana.quit(), 0);

  await ana.launch();
  await ana.view.arriveAt("/app");
  const { hasToken, deviceId: storedId, autostart } = await ana.view.invoke("desktop_info");
  assert.deepEqual({ hasToken, storedId, autostart }, { hasToken: true, storedId: deviceId, autostart: true });
  const filesWithToken = await run("grep", ["-rlFsD", "skip", "--", token, ana.home]).catch(({ stdout }) => stdout);
  assert.equal(filesWithToken, "");

  await ana.view.click("Settings");
  await ana.view.act("Sign out");
  await ana.quit();
  await ana.launch();
  await ana.view.arriveAt("/desktop/setup");
});

sandboxTest("an unreachable service is reported, and Retry recovers", async ({ sandbox, ana }) => {
  await sandbox.service.setReachable(false);
  await ana.launch();
  await ana.view.shows("Cannot reach Tessolar");
  const styled = await ana.view.evaluate(() => getComputedStyle(document.getElementById("retry")).backgroundColor);
  assert.equal(styled, "rgb(0, 111, 238)", "the page's policy lets its own style apply");

  await sandbox.service.setReachable(true);
  await ana.view.click("Retry");
  await ana.view.arriveAt("/desktop/setup");
  assert.equal(await ana.view.evaluate(() => history.length), 1, "Back does not lead to the start page");
});

sandboxTest("a start at login stays in the tray", async ({ ana }) => {
  await ana.launch();
  await ana.signIn();
  await ana.quit();

  await ana.launch(["--autostart"]);
  await ana.view.arriveAt("/app");
  assert.equal(await ana.desktop.findWindow(MAIN_WINDOW), undefined);
  await ana.desktop.clickTrayIcon();
  await ana.desktop.window(MAIN_WINDOW);
});

sandboxTest("Quit exits with 0 and leaves no process, even with a dialog open", async ({ ana }) => {
  await ana.launch();
  await ana.signIn();
  await ana.view.click("Choose a set");
  await ana.desktop.window(/^Choose an Ableton Live set$/);
  assert.ok(ana.programProcesses().length > 1, "the browser engine runs in processes of its own");

  assert.equal(await ana.quit(), 0);
  await until("every process of the program to end", () => ana.programProcesses().length === 0);
});

sandboxTest("neither the environment nor the command line can steer the browser engine", async ({ ana }) => {
  const port = await freePort();
  const log = join(ana.home, "net.json");
  const flags = [`--remote-debugging-port=${port}`, `--log-net-log=${log}`];
  const env = { QTWEBENGINE_REMOTE_DEBUGGING: String(port), QTWEBENGINE_CHROMIUM_FLAGS: flags.join(" ") };
  await ana.launch(["--webEngineArgs", ...flags], { env });
  await ana.view.arriveAt("/desktop/setup");

  await assert.rejects(fetch(`http://127.0.0.1:${port}/json/list`));
  assert.equal(existsSync(log), false);
});
