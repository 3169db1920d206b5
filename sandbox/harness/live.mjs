// A computer's stand-in Live, worked through its control channel. The computer's opener starts it for any set.
import { mkdirSync } from "node:fs";
import { connect } from "node:net";
import { join } from "node:path";
import { text } from "node:stream/consumers";
import { SANDBOX } from "./folders.mjs";
import { until } from "./wait.mjs";

/** The title of Live's window. */
export const LIVE_WINDOW = / - Live \(stand-in\)$/;

export class Live {
  constructor(computer) {
    this.computer = computer;
  }

  /** Leaves what an installed Live has on a computer before it is started. */
  install() {
    mkdirSync(join(this.computer.home, "Documents/Ableton/User Library"), { recursive: true });
  }

  /** Starts Live without a set, unless it is running. */
  async start() {
    this.computer.start("/usr/bin/python3", [join(SANDBOX, "live")]);
    await this.until("Live to start", () => true);
  }

  /** Runs an action of the control channel (see sandbox/README.md) and gives Live's state afterwards. */
  async do(action, members = {}) {
    const channel = connect(join(this.computer.env.XDG_RUNTIME_DIR, "live.sock"));
    channel.write(`${JSON.stringify({ do: action, ...members })}\n`);
    const state = JSON.parse(await text(channel));
    if (state.error) throw new Error(state.error);
    return state;
  }

  /** Waits until Live's state `matches`, and gives that state. */
  until(what, matches) {
    return until(what, async () => {
      const state = await this.do("state");
      return matches(state) && state;
    });
  }

  /** Waits until Live has loaded the set with the file name `name`. */
  shows(name) {
    return this.until(`Live to show ${name}`, ({ path }) => path?.endsWith(`/${name}`));
  }

  /** The lines of each track of the set that Live shows, by the track's name. */
  async tracks() {
    return Object.fromEntries((await this.do("state")).tracks.map(({ name, lines }) => [name, lines]));
  }

  /** Adds a line such as "clip chorus" to a track, and saves as a person would. */
  async edit(track, line) {
    await this.do("add_line", { track, line });
    await this.computer.desktop.press(LIVE_WINDOW, "ctrl+s");
    return this.until("Live to save", ({ unsaved }) => !unsaved);
  }

  async bringToFront() {
    const { desktop } = this.computer;
    await desktop.focus(await desktop.window(LIVE_WINDOW));
  }

  /** Takes plug-ins off the computer, for Live from the next set that it loads, and for the set engine. */
  lackPlugins(...names) {
    this.computer.writeFile("sandbox-computer.txt", names.map((name) => `lacks plugin ${name}\n`).join(""));
  }
}
