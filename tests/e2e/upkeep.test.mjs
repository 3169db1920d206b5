// Updates and crash reports, with the real dialogs, real signals and somebody else's reader of our envelopes.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { MAIN_WINDOW, sandboxTest, until } from "./support.mjs";

const { parseEnvelope } = createRequire(new URL("../../sandbox/", import.meta.url))("@sentry/core");
const UPDATE_DIALOG = /^Update Tessolar$/;

async function agreeToUpdate(computer, publishing) {
  await computer.launch();
  await computer.signIn();
  await computer.view.click("Settings");
  await computer.view.act(publishing);
  await computer.view.act("Check for updates");
  const dialog = await computer.desktop.window(UPDATE_DIALOG);
  await computer.desktop.press(UPDATE_DIALOG, "Return");
  return dialog;
}

sandboxTest("a signed update ends the program and starts its installer", async ({ ana }) => {
  await agreeToUpdate(ana, "Publish an update");

  assert.equal(await ana.program.ended, 0);
  await until("the installer", () => readFileSync(join(ana.home, "installed.log"), "utf8") === "/passive\n");
});

sandboxTest("a damaged update is never offered, and the program goes on", async ({ ana }) => {
  // The one dialog is the failure's message: the download is checked before the user is asked.
  await agreeToUpdate(ana, "Publish a damaged one");
  await until("the message to close", async () => !(await ana.desktop.findWindow(UPDATE_DIALOG)));

  await ana.desktop.window(MAIN_WINDOW);
  await ana.view.invoke("desktop_info");
  assert.equal(existsSync(join(ana.home, "installed.log")), false);
});

sandboxTest("a crash is reported by the next start, in envelopes that Sentry's own parser reads", async ({ sandbox, ana }) => {
  const received = async () => (await sandbox.service.ask("GET", "/sandbox/reports")).reports;
  await ana.launch([], { env: { TESSOLAR_SENTRY_TEST: "" } });
  await until("the test error and the session", async () => (await received()).length === 2);
  assert.equal(await ana.program.stop("SIGSEGV"), "SIGSEGV");

  await ana.launch();
  await ana.view.arriveAt("/desktop/setup");
  assert.equal(await ana.quit(), 0);

  const envelopes = (await received()).map(({ envelope }) => envelope);
  const items = envelopes.map(parseEnvelope).flatMap(([header, content]) => content.map(([{ type }, bytes]) => {
    return { header, type, ...JSON.parse(Buffer.from(bytes)) };
  }));
  const [testError, crash] = items.filter(({ type }) => type === "event");
  assert.match(testError.exception.values[0].value, /^Sentry test error \d+$/);
  assert.equal(crash.exception.values[0].type, "SIGSEGV");
  assert.equal(crash.event_id, crash.header.event_id);
  assert.ok(crash.debug_meta.images.some(({ code_file }) => code_file.startsWith("libqxcb")), "modules loaded late are there too");
  const statuses = items.filter(({ type }) => type === "session").map(({ status }) => status);
  assert.deepEqual(statuses.sort(), ["crashed", "exited", "ok", "ok"]);
  assert.ok(!envelopes.join().includes(sandbox.folder), "no path leaves the computer");
});
