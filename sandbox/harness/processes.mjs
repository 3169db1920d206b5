// Starting the sandbox's processes, and finding them again.
import { execFile, spawn } from "node:child_process";
import { once } from "node:events";
import { closeSync, openSync, readdirSync, readFileSync } from "node:fs";
import { createInterface } from "node:readline";
import { promisify } from "node:util";

/** Runs a program to its end and gives its output; throws when it fails. */
export async function run(program, args, options = {}) {
  const { stdout } = await promisify(execFile)(program, args, options);
  return stdout.trim();
}

/** A program that runs beside the harness. What it prints goes to the file `log`. */
export class Child {
  /** With `talks`, its standard input and output are pipes, and only its standard error is logged. */
  constructor(program, args, { env, cwd, log, talks = false }) {
    const file = openSync(log, "a");
    const stdio = talks ? ["pipe", "pipe", file] : ["ignore", file, file];
    this.name = program;
    this.log = log;
    // A group of its own keeps Ctrl+C in the terminal from reaching it before the harness has ended it in order.
    this.process = spawn(program, args, { env, cwd, stdio, detached: true });
    closeSync(file);
    this.running = true;
    /** Resolves to the exit code, or to the name of the signal or error that ended it. */
    this.ended = once(this.process, "exit")
      .then(([code, signal]) => code ?? signal, (error) => error.code)
      .finally(() => (this.running = false));
    if (talks) {
      this.process.stdin.on("error", () => {}); // `ended` tells that it is gone
      this.lines = createInterface({ input: this.process.stdout })[Symbol.asyncIterator]();
    }
  }

  get pid() {
    return this.process.pid;
  }

  async readLine() {
    const { value, done } = await this.lines.next();
    if (done) throw await this.failure();
    return value;
  }

  /** The error that tells why it has ended too early. */
  async failure() {
    return new Error(`${this.name} ended with ${await this.ended}:\n${readFileSync(this.log, "utf8").slice(-2000)}`);
  }

  async stop(signal = "SIGTERM") {
    this.process.kill(signal);
    return this.ended;
  }
}

function readProcess(pid) {
  try {
    const status = readFileSync(`/proc/${pid}/stat`, "latin1");
    const [state, parent, group] = status.slice(status.lastIndexOf(")") + 2).split(" ");
    if (state === "Z") return [];
    const environment = readFileSync(`/proc/${pid}/environ`, "utf8").split("\0");
    return [{ pid: Number(pid), parent: Number(parent), group: Number(group), environment }];
  } catch {
    return []; // it has just ended, or is another user's
  }
}

/** The ids of the living processes that `matches` picks, and of all their descendants. */
export function findProcesses(matches) {
  const all = readdirSync("/proc").filter((name) => /^\d+$/.test(name)).flatMap(readProcess);
  const found = new Set(all.filter(matches).map(({ pid }) => pid));
  for (const pid of found) all.filter(({ parent }) => parent === pid).forEach((child) => found.add(child.pid));
  return [...found];
}
