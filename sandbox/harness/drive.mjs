// A computer's network drive, as its user and as the service see it.
import { accessSync, constants, existsSync, readdirSync, readFileSync, statSync } from "node:fs";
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

  /**
   * Whether rclone's cache holds all `size` bytes of the file at `path`, noted as not uploaded yet. rclone notes a file
   * when it is created and again once it has taken all of it, which may be after the writer has closed it.
   */
  isWaiting(path, size) {
    const cache = join(this.data, "vfs");
    if (!existsSync(cache)) return false;
    // Each account's folder holds the files under "vfs" and rclone's note on each under "vfsMeta", by run.
    return readdirSync(cache, { recursive: true }).some((entry) => {
      const [account, folder, run, ...rest] = entry.split(sep);
      if (folder !== "vfsMeta" || rest.join("/") !== path) return false;
      const note = JSON.parse(readFileSync(join(cache, entry), "utf8"));
      const held = (note.Rs ?? []).reduce((end, part) => (part.Pos <= end ? Math.max(end, part.Pos + part.Size) : end), 0);
      const file = join(cache, account, "vfs", run, ...rest);
      return note.Dirty === true && note.Size === size && held >= size && statSync(file).size === size;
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
