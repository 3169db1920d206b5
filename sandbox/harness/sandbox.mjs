// A whole little world for the program: the stand-in service and some computers, in one throwaway folder.
// The tour, the end-to-end tests and the benchmark all begin with `Sandbox.start`. Any number can run at once.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { mkdtempSync, readdirSync, readFileSync, realpathSync } from "node:fs";
import http from "node:http";
import https from "node:https";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { makeCertificates } from "./certificates.mjs";
import { Computer } from "./computer.mjs";
import { HARNESS, installProgram } from "./folders.mjs";
import { signRelease } from "./releases.mjs";
import { Service } from "./service.mjs";

const PEOPLE = ["Ana", "Ben", "Cleo", "Dev", "Eli", "Fay", "Gus", "Hana"];
export const MOST_COMPUTERS = PEOPLE.length;

export class Sandbox {
  /**
   * Starts the service and switches the computers on; `computer.launch()` then starts the program on one.
   * Without `ownScreens` they show their windows on the user's display.
   */
  static async start({ computers = 1, ownScreens = true } = {}) {
    const sandbox = new Sandbox();
    try {
      await sandbox.#build(PEOPLE.slice(0, computers), ownScreens);
      return sandbox;
    } catch (error) {
      await sandbox.stop();
      throw error;
    }
  }

  #reaper;
  #reaped;
  #sites = [];
  computers = [];

  constructor() {
    this.folder = mkdtempSync(join(realpathSync(tmpdir()), "tessolar-"));
    // Nothing else of the user's environment gets in. The last variable is how the reaper knows a process for ours.
    this.env = { PATH: process.env.PATH, LANG: "C.UTF-8", TESSOLAR_SANDBOX: this.folder };
    this.#reaper = spawn(process.execPath, [join(HARNESS, "reaper.mjs"), this.folder], {
      detached: true,
      stdio: ["pipe", "ignore", "inherit"],
    });
    this.#reaped = once(this.#reaper, "exit");
  }

  async #build(names, ownScreen) {
    this.program = installProgram(join(this.folder, "program"));
    this.certificates = await makeCertificates(this.folder);
    this.service = await Service.start(this);
    this.origin = this.service.origin;
    const { key, release } = await signRelease(this.folder);
    await this.service.ask("POST", "/sandbox/release", release);
    this.updateKey = key;
    this.reportEndpoint = (await this.service.ask("GET", "/sandbox/reports")).dsn;
    this.computers = names.map((name) => new Computer(this, name));
    await Promise.all(this.computers.map((computer) => computer.boot({ ownScreen })));
  }

  /**
   * Serves a small site of the caller's own on a loopback port until the sandbox stops, and gives the port.
   * `answer(path)` gives `{ body, type }`. With https, the computers trust it as localhost and as 127.0.0.1.
   */
  async serveSite(answer, { secure = true } = {}) {
    const { certificate, key } = this.certificates;
    const server = secure
      ? https.createServer({ cert: readFileSync(certificate), key: readFileSync(key) })
      : http.createServer();
    server.on("request", (request, response) => {
      const { body, type = "text/html" } = answer(request.url);
      response.writeHead(200, { "Content-Type": type }).end(body);
    });
    this.#sites.push(server);
    await once(server.listen(0, "127.0.0.1"), "listening");
    return server.address().port;
  }

  /** The end of what the programs have printed, for the report of a failure. */
  logs() {
    const isOurs = (name) => !/^(Xvfb|dbus|gnome|openbox|trayer|xcompmgr)/.test(name);
    const files = this.computers.flatMap(({ home }) =>
      readdirSync(join(home, "logs"))
        .filter(isOurs)
        .map((name) => join(home, "logs", name)),
    );
    const tails = files.map((file) => [file, readFileSync(file, "utf8").slice(-1500)]).filter(([, tail]) => tail);
    return tails.map(([file, tail]) => `--- ${file}\n${tail}`).join("\n");
  }

  /** Ends every process and removes the folder. The same happens when this process ends without calling it. */
  async stop() {
    this.#reaper.stdin.end();
    await this.#reaped;
    for (const site of this.#sites) site.close();
  }
}
