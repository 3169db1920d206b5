// A computer's network drive, as its user and as the service see it.
import { accessSync, constants, existsSync, readdirSync, readFileSync } from "node:fs";
import { dirname, join, sep } from "node:path";
import { findProcesses } from "./processes.mjs";
import { until } from "./wait.mjs";

export class Drive {
  constructor(computer) {
    this.computer = computer;
    this.data = join(computer.home, ".local/share/com.tessolar.desktop");
  }

  /** Why no drive can be mounted on this machine, or undefined. */
  obstacle() {
    if (!existsSync(join(dirname(this.computer.sandbox.program), "rclone"))) return "rclone is not installed";
    if (!existsSync("/dev/fuse")) return "this machine has no FUSE";
    try {
      return accessSync("/dev/fuse", constants.R_OK | constants.W_OK);
    } catch {
      return "this user may not open /dev/fuse";
    }
  }

  /** On Linux a drive letter is a folder. */
  path(path = "", letter = "P") {
    return join(this.data, "drives", letter, path);
  }

  /** Whether rclone's cache holds the file at `path` as not uploaded yet. */
  isWaiting(path) {
    const cache = join(this.data, "vfs");
    if (!existsSync(cache)) return false;
    // Each account's folder holds the files under "vfs" and rclone's note on each under "vfsMeta", by run.
    return readdirSync(cache, { recursive: true }).some((entry) => {
      const parts = entry.split(sep);
      if (parts[1] !== "vfsMeta" || parts.slice(3).join("/") !== path) return false;
      return /"Dirty": true/.test(readFileSync(join(cache, entry), "utf8"));
    });
  }

  /** The text of a file that signing out has put aside, or undefined. */
  rescued(path) {
    const folder = join(this.computer.home, "Music", "Tessolar", "Drive files not uploaded");
    if (!existsSync(folder)) return undefined;
    for (const stamp of readdirSync(folder)) {
      const file = join(folder, stamp, path);
      if (existsSync(file)) return readFileSync(file, "utf8");
    }
    return undefined;
  }

  /** Whether the system lists a mount for the letter, be it a working one or a stale one. */
  isInMountTable(letter) {
    return readFileSync("/proc/mounts", "utf8").includes(` ${this.path("", letter)} `);
  }

  /** The ids of this computer's running rclone mounts. */
  processes() {
    const isMount = (environment) => environment.some((variable) => variable.startsWith("RCLONE_RC_PASS="));
    return findProcesses(
      ({ environment }) => environment.includes(`HOME=${this.computer.home}`) && isMount(environment),
    );
  }

  /** Waits until `desktop_info` gives this state. */
  reach(state) {
    return until(
      `the drive to be ${state}`,
      async () => (await this.computer.view.invoke("desktop_info")).mount === state,
    );
  }

  #askService(what, body) {
    return this.computer.sandbox.service.ask("POST", `/sandbox/drive/${what}`, { email: this.computer.email, ...body });
  }

  /** The text of a file as the service has it, or null. */
  stored(path) {
    return this.#askService("read", { path });
  }

  /** Puts a file into the account's storage, as the web application would. */
  store(path, text) {
    return this.#askService("write", { path, text });
  }

  limitStorage(bytes) {
    return this.#askService("limit", { bytes });
  }
}
