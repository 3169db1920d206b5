// Mounts Ana's storage as a drive through the real rclone, and dismounts it again. Skipped on a machine without FUSE.
import assert from "node:assert/strict";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { until } from "../../harness/wait.mjs";

export const title = "Ana's storage is a drive on her computer";

const NOTE = "Night Drive, take two: the bass comes in at bar 9. Ünïcödé and all.\n".repeat(2000);
const FROM_THE_WEB = "Mix notes from the studio: more air on the lead.\n";

export async function play({ ana, step }) {
  const obstacle = ana.drive.obstacle();
  if (obstacle) {
    console.log(`  This chapter is skipped, since ${obstacle}.`);
    return;
  }
  const { drive, view } = ana;
  await step(ana, "Ana mounts her drive in the settings", async () => {
    await view.click("Settings");
    await view.arriveAt("/app/settings/desktop");
    await view.fill("location", "P:");
    assert.equal(await view.act("Mount"), "The drive is mounted at P:");
    await view.shows("Tessolar (P:)");
    await view.shows("Mounted");
  });
  await step(ana, "She opens its folder and saves a note there, and the service holds it", async () => {
    await view.act("Open folder");
    const folder = drive.path();
    await until("the drive's folder to be opened", () =>
      ana.opened().some((opened) => [folder, pathToFileURL(folder).href].includes(opened.replace(/\/$/, ""))),
    );
    writeFileSync(drive.path("Night Drive notes.txt"), NOTE);
    await until("the note to reach the service", async () => (await drive.stored("Night Drive notes.txt")) === NOTE);
  });
  await step(ana, "A file that she adds on the web shows up on her drive", async () => {
    await drive.store("Mix notes.txt", FROM_THE_WEB);
    const file = drive.path("Mix notes.txt");
    await until("the file on the drive", () => existsSync(file) && readFileSync(file, "utf8") === FROM_THE_WEB);
  });
  await step(ana, "Ana dismounts the drive", async () => {
    assert.equal(await view.act("Dismount"), "The drive is dismounted.");
    await view.shows("Not mounted");
    await until("rclone to end", () => drive.processes().length === 0);
    assert.equal(drive.isInMountTable("P"), false);
  });
}
