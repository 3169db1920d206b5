// Where the harness finds things, and how it lays the program out.
import { cpSync, existsSync, mkdirSync, symlinkSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

export const HARNESS = dirname(fileURLToPath(import.meta.url));
export const SANDBOX = dirname(HARNESS);
export const BUILD = resolve(SANDBOX, "../build");
/** The programs of the release build; another build folder may stand in, for a second checkout at work. */
export const BIN = process.env.TESSOLAR_SANDBOX_BIN ?? join(BUILD, "release/bin");

/** Installs the sandbox's build of the program in `folder`, with the stand-ins beside it. Gives the program's file. */
export function installProgram(folder) {
  mkdirSync(folder);
  cpSync(join(BIN, "tessolar-sandbox"), join(folder, "tessolar"));
  cpSync(join(BIN, "tessolar-engine"), join(folder, "engine/tessolar-engine"));
  cpSync(join(SANDBOX, "live/script"), join(folder, "live-script"), { recursive: true });
  const rclone = process.env.PATH.split(":").map((path) => join(path, "rclone")).find(existsSync);
  if (rclone) symlinkSync(rclone, join(folder, "rclone"));
  return join(folder, "tessolar");
}
