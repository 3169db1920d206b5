// Ends a sandbox's processes and removes its folder: `node reaper.mjs FOLDER`.
// It waits for the end of its standard input, which comes however the harness ends, even by SIGKILL.
import { spawnSync } from "node:child_process";
import { once } from "node:events";
import { readFileSync, rmSync } from "node:fs";
import { findProcesses } from "./processes.mjs";
import { until } from "./wait.mjs";

const folder = process.argv[2];

const members = () => findProcesses(({ environment }) => environment.includes(`TESSOLAR_SANDBOX=${folder}`));

function signalAll(signal) {
  const pids = members();
  for (const pid of pids) {
    try {
      process.kill(pid, signal);
    } catch {
      // it ended by itself
    }
  }
  return pids.length;
}

function mountPoints() {
  const all = readFileSync("/proc/mounts", "utf8").split("\n").map((line) => line.split(" ")[1] ?? "");
  return all.filter((point) => point.startsWith(`${folder}/`));
}

await once(process.stdin.resume(), "close");
signalAll("SIGTERM");
await until("the sandbox to end", () => members().length === 0, { patience: 3000 })
  .catch(() => until("the sandbox to be killed", () => signalAll("SIGKILL") === 0));
for (const point of mountPoints()) spawnSync("fusermount3", ["-u", "-z", point]);
rmSync(folder, { recursive: true, force: true, maxRetries: 3 });
