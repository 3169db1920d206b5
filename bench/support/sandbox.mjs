// The sandbox for a figure that is a script. Such a figure is given the folder of the built programs, and runs the
// sandbox on that build, whichever it is: scripts/bench gives its own, an engineer may give another.
import { execFileSync } from "node:child_process";
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";

const CHECKOUT = fileURLToPath(new URL("../..", import.meta.url));

/** The folder of the built programs, from the figure's command line. */
export function builtPrograms() {
  const [folder] = process.argv.slice(2);
  if (!folder) {
    console.error(`usage: ${process.argv[1]} FOLDER_OF_THE_BUILT_PROGRAMS`);
    process.exit(2);
  }
  return resolve(folder);
}

/**
 * Installs what the sandbox needs, and starts one on the given build. The harness reads the folder when it is first
 * imported, so nothing of it may be imported before this.
 */
export async function startSandbox(options) {
  process.env.TESSOLAR_SANDBOX_BIN = builtPrograms();
  execFileSync(`${CHECKOUT}/scripts/sandbox`, ["--build"], { stdio: ["ignore", 2, 2] });
  const { Sandbox } = await import("../../sandbox/harness/sandbox.mjs"); // needs what has just been installed
  return Sandbox.start(options);
}
