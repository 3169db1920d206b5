// A computer's screen: an X server with a window manager, a compositor and a tray, and the hands that work it.
import { randomBytes } from "node:crypto";
import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { run } from "./processes.mjs";
import { until } from "./wait.mjs";

export const SCREEN = { width: 1440, height: 960 };
const TRAY_HEIGHT = 32;

/** The tray menu's items that can be chosen, from the bottom. Those above the first five are there only at times. */
const TRAY_ITEMS = ["quit", "check_updates", "settings", "toggle_mount", "open_app", "open_inbox", "open_folder"];

/** An Xauthority file with one random cookie that holds for any display. */
function cookieFile() {
  const field = (bytes) => Buffer.concat([Buffer.from([0, bytes.length]), Buffer.from(bytes)]);
  const anyAddress = Buffer.from([0xff, 0xff]);
  return Buffer.concat([anyAddress, field(""), field(""), field("MIT-MAGIC-COOKIE-1"), field(randomBytes(16))]);
}

export class Desktop {
  constructor(computer) {
    this.computer = computer;
  }

  /** Gives the computer a screen of its own, which nobody sees. */
  async start() {
    const { computer } = this;
    const cookies = join(computer.home, ".Xauthority");
    writeFileSync(cookies, cookieFile(), { mode: 0o600 });
    const screen = ["-screen", "0", `${SCREEN.width}x${SCREEN.height}x24`, "-dpi", "96"];
    const server = computer.start(
      "Xvfb",
      [...screen, "-displayfd", "1", "-nolisten", "tcp", "-noreset", "-auth", cookies],
      { talks: true },
    );
    Object.assign(computer.env, { DISPLAY: `:${await server.readLine()}`, XAUTHORITY: cookies });

    // It announces itself before it attends to new windows, so its start-up command is what tells that it is ready.
    await computer.start("openbox", ["--sm-disable", "--startup", "echo ready"], { talks: true }).readLine();
    computer.start("xcompmgr", []);
    const alongTheBottom = ["--edge", "bottom", "--align", "left", "--SetPartialStrut", "true"];
    const tray = computer.start("trayer", [...alongTheBottom, "--height", String(TRAY_HEIGHT)]);
    await until("the tray", () => !tray.running || this.#search("--class", "trayer"));
    if (!tray.running) throw await tray.failure();
  }

  /** Lets the computer use the screen that the user sits at. */
  borrow() {
    const { DISPLAY, XAUTHORITY = join(process.env.HOME, ".Xauthority") } = process.env;
    Object.assign(this.computer.env, { DISPLAY, XAUTHORITY });
  }

  #ask(program, ...args) {
    return run(program, args.map(String), { env: this.computer.env });
  }

  async #search(...conditions) {
    const ids = await this.xdotool("search", "--onlyvisible", ...conditions).catch(() => "");
    return ids.split("\n")[0] || undefined;
  }

  xdotool(...args) {
    return this.#ask("xdotool", ...args);
  }

  /** The id of the shown window whose title matches `title`, or undefined. The tray icon and the overlay are none. */
  async findWindow(title) {
    const ids = (await this.#ask("xprop", "-root", "_NET_CLIENT_LIST")).match(/0x[0-9a-f]+/g) ?? [];
    for (const id of ids) {
      const description = await this.#ask("xwininfo", "-id", id).catch(() => "");
      const name = description.match(/Window id: \S+ "(.*)"/)?.[1] ?? "";
      if (description.includes("IsViewable") && title.test(name)) return String(Number(id));
    }
    return undefined;
  }

  window(title) {
    return until(`a window named ${title}`, () => this.findWindow(title));
  }

  /** Where the content of a window lies on the screen, and the states that the window manager gives it. */
  async placement(id) {
    const description = await this.#ask("xwininfo", "-id", id);
    const [x, y, width, height] = ["Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"].map((label) =>
      Number(description.match(new RegExp(`${label}: +(-?\\d+)`))[1]),
    );
    const states = await this.#ask("xprop", "-id", id, "_NET_WM_STATE");
    return { x, y, width, height, onTop: states.includes("ABOVE"), maximized: states.includes("MAXIMIZED") };
  }

  async focus(id) {
    await this.xdotool("windowactivate", id);
    await until("the window to have the keyboard", async () => (await this.xdotool("getactivewindow")) === id);
  }

  /** Presses keys such as "ctrl+s" in the window named `title`. */
  async press(title, ...keys) {
    await this.focus(await this.window(title));
    await this.xdotool("key", ...keys);
  }

  /**
   * Closes the window named `title` as its close key would, and waits until it is no longer shown. Now and then a key
   * is missed, so a window that is still there a few seconds later is asked again.
   */
  async close(title) {
    for (let attempt = 1; ; ++attempt) {
      await this.press(title, "alt+F4");
      try {
        return await until(`the window ${title} to close`, async () => !(await this.findWindow(title)), { patience: 5000 });
      } catch (error) {
        if (attempt === 3) throw error;
      }
    }
  }

  /** Answers the file or folder dialog named `title` with `path`. */
  async choosePath(title, path) {
    await this.focus(await this.window(title));
    await this.xdotool("type", "--delay", 2, path);
    await this.xdotool("key", "Return");
  }

  async clickTrayIcon(button = 1) {
    const icon = await until("the tray icon", async () => {
      const windows = await this.#ask("xwininfo", "-tree", "-id", await this.#search("--class", "trayer"));
      return windows.match(/(0x[0-9a-f]+) "Tessolar"/)?.[1];
    });
    await until("the tray icon to show", async () => (await this.#ask("xwininfo", "-id", icon)).includes("IsViewable"));
    const { x, y, width, height } = await this.placement(icon);
    await this.xdotool("mousemove", x + Math.floor(width / 2), y + Math.floor(height / 2), "click", button);
  }

  /** Right-clicks the tray icon until its menu shows: a click, like a key, is now and then missed. */
  async openTrayMenu() {
    for (let attempt = 1; ; ++attempt) {
      await this.clickTrayIcon(3);
      try {
        return await until("the tray menu", () => this.#trayMenuShows(), { patience: 5000 });
      } catch (error) {
        if (attempt === 3) throw error;
      }
    }
  }

  /** The menu has no name of its own. It is the program's one window that stands on the tray without a frame. */
  async #trayMenuShows() {
    const frameless = (await this.#ask("xwininfo", "-root", "-children")).matchAll(
      /(0x\w+) .*"Tessolar"\) +\d+x(\d+)\+\d+\+(\d+)/g,
    );
    const menu = [...frameless].find(([, , height, y]) => Number(y) + Number(height) >= SCREEN.height - TRAY_HEIGHT);
    return (await this.#ask("xwininfo", "-id", menu[1])).includes("IsViewable");
  }

  /** Chooses an item of the tray menu by its id. */
  async chooseInTray(item) {
    await this.openTrayMenu();
    await this.xdotool("key", ...Array(TRAY_ITEMS.indexOf(item) + 1).fill("Up"), "Return");
  }

  /** The colour of one point of the screen, such as "FF6FAE". */
  colourAt(x, y) {
    return this.#ask(
      "import",
      "-silent",
      "-window",
      "root",
      "-crop",
      `1x1+${x}+${y}`,
      "-depth",
      8,
      "-format",
      "%[hex:u]",
      "info:",
    );
  }

  screenshot(file) {
    return this.#ask("import", "-silent", "-window", "root", file);
  }
}
