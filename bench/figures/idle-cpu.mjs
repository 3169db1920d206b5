#!/usr/bin/env node
// Per cent of one core that the program uses while it waits: signed in, its window hidden, Live in front and connected
// through our script, the drive mounted. It counts the program and everything that it started (the web view's
// processes, rclone, the set engine), and not the stand-ins. The reference is the budget, which the figure must keep.
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { setTimeout as pause } from "node:timers/promises";
import { until } from "../../sandbox/harness/wait.mjs";
import { startSandbox } from "../support/sandbox.mjs";

const NAME = "idle-cpu";
const BUDGET_PERCENT = 0.5;
const SETTLING_MS = 15_000;
const MEASURED_MS = 60_000;
const TICKS_PER_SECOND = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }));

/**
 * The CPU time of a process and of its children that it has waited for, in ticks. Summed over a tree of processes,
 * this only grows: a child that ends hands its time to its parent. Zero once the process is gone.
 */
function ticksOf(pid) {
  try {
    const status = readFileSync(`/proc/${pid}/stat`, "latin1");
    const fields = status.slice(status.lastIndexOf(")") + 2).split(" ");
    const [utime, stime, cutime, cstime] = fields.slice(11, 15).map(Number);
    const name = status.slice(status.indexOf("(") + 1, status.lastIndexOf(")"));
    return { name, ticks: utime + stime + cutime + cstime };
  } catch {
    return { name: "ended", ticks: 0 };
  }
}

/** Ours: the program's processes and the computer's drive, which it started. */
const ourProcesses = (computer) => [...new Set([...computer.programProcesses(), ...computer.drive.processes()])];

function fail(why) {
  console.error(`${NAME}: ${why}`);
  process.exitCode = 1;
}

/** Gives what does not hold of signed in, hidden, Live in front and connected, and the drive mounted; or nothing. */
async function brokenPrecondition(computer) {
  const { view, desktop, drive } = computer;
  const info = await view.invoke("desktop_info");
  if (!info.hasToken) return "the program is not signed in";
  if (await desktop.findWindow(MAIN_WINDOW)) return "the main window is shown";
  if ((await view.evaluate(() => document.visibilityState)) !== "hidden") return "the page does not know itself hidden";
  if (!(await view.invoke("collab_live")).connected) return "Live's script is not connected";
  if (!LIVE_WINDOW.test(await desktop.xdotool("getactivewindow", "getwindowname"))) return "Live is not in front";
  if (info.mount !== "mounted") return `the drive is ${info.mount}, ${info.mountError ?? "without a message"}`;
  if (!drive.isInMountTable("P") || drive.processes().length === 0) return "no rclone has the drive mounted";
  if (!ourProcesses(computer).some((pid) => ticksOf(pid).name === "rclone")) return "rclone is not counted";
  return undefined;
}

/** Brings the computer to the state that is measured: the way a person leaves it while they work in Live. */
async function leaveIdle(computer) {
  await computer.launch();
  await computer.signIn();
  const { view, live, desktop, drive } = computer;
  await view.invoke("mount", { location: "P:" });
  await drive.reach("mounted");
  const linked = (what, matches) => until(what, async () => matches(await view.invoke("collab_live")));
  await live.start();
  await linked("Live's process to be seen", ({ starting }) => starting);
  await view.invoke("install_live_script", {});
  await linked("the script to connect", ({ connected }) => connected);
  await desktop.close(MAIN_WINDOW);
  await live.bringToFront();
}

/** Per cent of one core over the measured time; prints where it went. */
async function measure(computer) {
  const before = new Map(ourProcesses(computer).map((pid) => [pid, ticksOf(pid).ticks]));
  const began = performance.now();
  await pause(MEASURED_MS);
  const pids = new Set([...before.keys(), ...ourProcesses(computer)]);
  const seconds = (performance.now() - began) / 1000;
  const used = [...pids].map((pid) => ({ pid, ...ticksOf(pid), since: before.get(pid) ?? 0 }));
  const spent = used.map(({ pid, name, ticks, since }) => ({ pid, name, ticks: ticks - since }));
  for (const { pid, name, ticks } of spent.sort((a, b) => b.ticks - a.ticks)) {
    console.error(`${NAME}: ${name} (${pid}) used ${(ticks / TICKS_PER_SECOND).toFixed(2)} s`);
  }
  const total = spent.reduce((sum, { ticks }) => sum + ticks, 0) / TICKS_PER_SECOND;
  return (100 * total) / seconds;
}

const sandbox = await startSandbox();
const { MAIN_WINDOW } = await import("../../sandbox/harness/computer.mjs");
const { LIVE_WINDOW } = await import("../../sandbox/harness/live.mjs");
try {
  const [computer] = sandbox.computers;
  await leaveIdle(computer);
  await pause(SETTLING_MS);
  const broken = await brokenPrecondition(computer);
  if (broken) {
    fail(`cannot measure, since ${broken}`);
  } else {
    // The harness's own connection to the page stays quiet while it is measured.
    await computer.browser.disconnect();
    const percent = await measure(computer);
    await computer.attach(computer.program);
    const brokenSince = await brokenPrecondition(computer);
    console.log(NAME, ...[percent, BUDGET_PERCENT, percent / BUDGET_PERCENT].map((figure) => figure.toFixed(2)));
    if (brokenSince) fail(`the measurement does not count, since meanwhile ${brokenSince}`);
    if (percent > BUDGET_PERCENT) fail(`${NAME} is above its budget of ${BUDGET_PERCENT.toFixed(2)} %`);
  }
} catch (error) {
  console.error(error, sandbox.logs());
  process.exitCode = 1;
} finally {
  await sandbox.stop();
}
