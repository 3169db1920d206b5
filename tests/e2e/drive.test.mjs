// The network drive, mounted by the real rclone over FUSE against the stand-in service's WebDAV.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readdirSync, writeFileSync } from "node:fs";
import { sandboxTest, until } from "./support.mjs";

/** Mounts Ana's drive at P:, or skips the test on a machine that cannot. */
async function mount(ana, context) {
  const obstacle = ana.drive.obstacle();
  if (obstacle) {
    context.skip(obstacle);
    return false;
  }
  await ana.launch();
  await ana.signIn();
  await ana.view.invoke("mount", { location: "P:" });
  await ana.drive.reach("mounted");
  return true;
}

const WRITE_AND_CHANGE = "a file written to the drive reaches the service whole, and a change there shows soon";

sandboxTest(WRITE_AND_CHANGE, async ({ ana, context }) => {
  if (!(await mount(ana, context))) return;

  const text = "Ünïcödé take, ".repeat(50_000);
  mkdirSync(ana.drive.path("Notes"));
  writeFileSync(ana.drive.path("Notes/take.txt"), text);
  await until("the upload", async () => (await ana.drive.stored("Notes/take.txt")) === text);

  assert.ok(readdirSync(ana.drive.path()).includes("Notes"), "the listing is now cached");
  const stored = Date.now();
  await ana.drive.store("From the web.txt", "hello");
  await until("the new file on the drive", () => existsSync(ana.drive.path("From the web.txt")));
  assert.ok(Date.now() - stored < 30_000, "the change feed beats the listing cache of a minute");
});

sandboxTest("a killed rclone is started again, and dismounting and quitting leave none", async ({ ana, context }) => {
  if (!(await mount(ana, context))) return;

  await ana.drive.store("kept.txt", "kept");
  const [first] = ana.drive.processes();
  assert.ok(first);
  process.kill(first, "SIGKILL");
  await until("another rclone", () => ana.drive.processes().some((id) => id !== first));
  await ana.drive.reach("mounted");
  await until("the drive to list again", () => readdirSync(ana.drive.path()).includes("kept.txt"));

  await ana.view.invoke("dismount");
  assert.equal((await ana.view.invoke("desktop_info")).mount, "unmounted");
  await until("no rclone", () => ana.drive.processes().length === 0);
  assert.equal(ana.drive.isInMountTable("P"), false);

  await ana.view.invoke("mount", { location: "P:" });
  await ana.drive.reach("mounted");
  assert.equal(await ana.quit(), 0);
  await until("no rclone after Quit", () => ana.drive.processes().length === 0);
});

const REJECTED = "a sign-in that the service rejects signs the computer out and ends rclone";

sandboxTest(REJECTED, async ({ sandbox, ana, context }) => {
  if (!(await mount(ana, context))) return;

  const { deviceId } = await ana.view.invoke("desktop_info");
  await sandbox.service.ask("POST", "/sandbox/revoke", { deviceId });
  await ana.view.arriveAt("/desktop/setup");
  const info = await ana.view.invoke("desktop_info");
  assert.equal(info.mountError, "This computer was signed out. Sign in again.");
  assert.equal(info.hasToken, false);
  await until("no rclone", () => ana.drive.processes().length === 0);
});

sandboxTest("a killed program takes rclone with it, and the next start mounts again", async ({ ana, context }) => {
  if (!(await mount(ana, context))) return;

  assert.equal(await ana.program.stop("SIGKILL"), "SIGKILL");
  await until("no rclone", () => ana.drive.processes().length === 0);
  await ana.launch();
  await ana.drive.reach("mounted");
  assert.equal(ana.drive.processes().length, 1);
});

const KEPT = "a file that the service refuses survives a quit and a kill, and reaches the service after the next start";

sandboxTest(KEPT, async ({ ana, context }) => {
  if (!(await mount(ana, context))) return;

  for (const [file, end] of [
    ["before a quit.txt", () => ana.quit()],
    ["before a kill.txt", () => ana.program.stop("SIGKILL")],
  ]) {
    await ana.drive.limitStorage(0);
    const text = `written ${file}`;
    writeFileSync(ana.drive.path(file), text);
    await until(`rclone to hold ${file}`, () => ana.drive.isWaiting(file, Buffer.byteLength(text)));
    await end();
    await until("no rclone", () => ana.drive.processes().length === 0);
    assert.equal(await ana.drive.stored(file), null);

    await ana.drive.limitStorage(1 << 30);
    await ana.launch();
    await ana.drive.reach("mounted");
    await until(`${file} to reach the service`, async () => (await ana.drive.stored(file)) === text);
  }
});

sandboxTest("signing out while a file waits for its upload puts it where the user sees it", async ({ ana, context }) => {
  if (!(await mount(ana, context))) return;

  await ana.drive.limitStorage(0);
  mkdirSync(ana.drive.path("Notes"));
  writeFileSync(ana.drive.path("Notes/idea.txt"), "the only copy");
  await until("rclone to hold the file", () => ana.drive.isWaiting("Notes/idea.txt", "the only copy".length));

  assert.equal(await ana.view.invoke("sign_out_device"), null);
  assert.equal(ana.drive.rescued("Notes/idea.txt"), "the only copy");
  await ana.desktop.window(/^Files not uploaded$/);
});
