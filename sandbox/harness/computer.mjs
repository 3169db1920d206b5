// One person's computer: a home folder, a keyring, a screen, Live, and the program on it.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { basename, dirname, join } from "node:path";
import puppeteer from "puppeteer-core";
import { trustAuthority } from "./certificates.mjs";
import { Desktop } from "./desktop.mjs";
import { Drive } from "./drive.mjs";
import { HARNESS } from "./folders.mjs";
import { startKeyring } from "./keyring.mjs";
import { Live } from "./live.mjs";
import { freePort } from "./ports.mjs";
import { Child, findProcesses } from "./processes.mjs";
import { View } from "./view.mjs";
import { until } from "./wait.mjs";

/** The title of the program's main window. */
export const MAIN_WINDOW = /^Tessolar$/;

/** Longer than the start page waits for the service before it shows that the service is out of reach. */
const START_PAGE_PATIENCE_MS = 15_000;

export class Computer {
  /** The running program, as a `Child`. */
  program;
  /** Its main window's page, as a `View`. */
  view;

  constructor(sandbox, name) {
    this.sandbox = sandbox;
    this.name = name;
    this.email = `${name.toLowerCase()}@example.com`;
    this.home = join(sandbox.folder, name.toLowerCase());
    this.desktop = new Desktop(this);
    this.live = new Live(this);
    this.drive = new Drive(this);
  }

  /** Switches the computer on. The program is not started yet. */
  async boot({ ownScreen }) {
    for (const folder of ["run", "tmp", "logs", "Documents", "Music"]) {
      mkdirSync(join(this.home, folder), { recursive: true, mode: 0o700 });
    }
    this.live.install();
    this.debugPort = await freePort();
    this.linkPort = await freePort();
    this.env = this.#environment();
    await Promise.all([
      trustAuthority(this.home, this.sandbox.certificates.authority),
      startKeyring(this),
      ownScreen ? this.desktop.start() : this.desktop.borrow(),
    ]);
  }

  #environment() {
    const { env, origin, certificates, updateKey, reportEndpoint } = this.sandbox;
    return {
      ...env,
      PATH: `${join(HARNESS, "bin")}:${env.PATH}`,
      HOME: this.home,
      TMPDIR: join(this.home, "tmp"),
      XDG_RUNTIME_DIR: join(this.home, "run"),
      COMPUTERNAME: `${this.name}'s computer`,
      // Drawing without a graphics card.
      QT_QUICK_BACKEND: "software",
      QT_XCB_GL_INTEGRATION: "none",
      QT_LOGGING_RULES: "qt.webenginecontext.info=false",
      // What sandbox/program/main.cpp and the stand-in Remote Script read.
      TESSOLAR_SANDBOX_ORIGIN: origin,
      TESSOLAR_SANDBOX_AUTHORITY: certificates.authority,
      TESSOLAR_SANDBOX_LINK_PORT: String(this.linkPort),
      TESSOLAR_SANDBOX_UPDATE_KEY: updateKey,
      TESSOLAR_SANDBOX_REPORT_ENDPOINT: reportEndpoint,
      TESSOLAR_SANDBOX_BROWSER_FLAGS: [
        "--disable-gpu",
        `--remote-debugging-port=${this.debugPort}`,
        ...(process.getuid() === 0 ? ["--no-sandbox"] : []), // the engine's own sandbox refuses to run as root
      ].join(" "),
    };
  }

  /** Starts any program on this computer. `env` adds to the computer's environment. */
  start(program, args, { env, talks } = {}) {
    const log = join(this.home, "logs", `${basename(program)}.log`);
    return new Child(program, args, { env: { ...this.env, ...env }, cwd: this.home, log, talks });
  }

  /** Starts Tessolar, whether or not it is running already, and does not wait for it. */
  startProgram(args = [], options = {}) {
    return this.start(this.sandbox.program, args, options);
  }

  /** Starts Tessolar and waits for its main window's page. */
  async launch(args, options) {
    await this.attach(this.startProgram(args, options));
  }

  /** Takes hold of the main window's page of `program`, which is running or starting. */
  async attach(program) {
    this.program = program;
    const browserURL = `http://127.0.0.1:${this.debugPort}`;
    await until("the program's page", async () => {
      return !program.running || (await (await fetch(`${browserURL}/json/list`)).json()).some(({ url }) => url);
    });
    if (!program.running) throw await program.failure();
    this.browser = await puppeteer.connect({ browserURL, defaultViewport: null });
    const isWebApplication = (url) => url.startsWith(this.sandbox.origin) && !url.endsWith("#stray");
    this.view = await this.findView((url) => url.includes("/offline.html?") || isWebApplication(url));
    await this.#restartLostStartPage();
  }

  /**
   * Attaching the debugger while the start page moves on to the web application now and then costs the engine
   * that navigation, and the page goes on saying that it connects. Without a debugger it never stays so for long:
   * it either moves on or owns that the service is out of reach. So one that stays is loaded again.
   */
  async #restartLostStartPage() {
    const hasMovedOn = () =>
      this.view.evaluate(() => !location.href.includes("/offline.html?") || document.getElementById("checking").hidden);
    try {
      await until("the start page to move on", hasMovedOn, { patience: START_PAGE_PATIENCE_MS });
    } catch {
      await this.view.page.reload().catch(() => {});
    }
  }

  /** Waits for a web view whose address `matches`. */
  async findView(matches) {
    const find = async () => (await this.browser.pages()).find((page) => matches(page.url()));
    return new View(await until("a web view", find));
  }

  /** Chooses Quit in the tray and gives the exit code. */
  async quit() {
    await this.desktop.chooseInTray("quit");
    await until("the program to end", () => !this.program.running);
    return this.program.ended;
  }

  /** The ids of the living processes of the program: itself, the browser engine's and those that it started. */
  programProcesses() {
    return findProcesses(({ group }) => group === this.program.pid);
  }

  /** Goes through the setup page. */
  async signIn() {
    await this.view.arriveAt("/desktop/setup");
    await this.view.fill("name", this.name);
    await this.view.fill("email", this.email);
    await this.view.act("Sign in");
    await this.view.arriveAt("/app");
  }

  /** Writes a file below the home folder and gives its path. */
  writeFile(path, content) {
    const file = join(this.home, path);
    mkdirSync(dirname(file), { recursive: true });
    writeFileSync(file, content);
    return file;
  }

  /** Every address and path that the program has handed to the system's opener, oldest first. */
  opened() {
    const log = join(this.home, "opened.log");
    return existsSync(log) ? readFileSync(log, "utf8").split("\n").slice(0, -1) : [];
  }
}
