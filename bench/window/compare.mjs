// Starts the program and the reference programs in turn, on one sandbox computer and on the same page. None has a
// debugging port: the page itself reports that it has loaded.
import { EventEmitter, once } from "node:events";
import { readFileSync } from "node:fs";
import { extname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { findProcesses } from "../../sandbox/harness/processes.mjs";
import { PATIENCE_MS, until } from "../../sandbox/harness/wait.mjs";
import { builtPrograms, startSandbox } from "../support/sandbox.mjs";

const SANDBOX = fileURLToPath(new URL("../../sandbox", import.meta.url));

const PAGE = "/desktop/setup";
const REPORT = `<script>addEventListener("load", () => fetch("/loaded"));</script>`;
const TYPES = { ".js": "text/javascript", ".css": "text/css", ".svg": "image/svg+xml" };

const loads = new EventEmitter();

function servePage(path) {
  if (path === "/loaded") loads.emit("loaded");
  if (path.startsWith("/page/")) return { type: TYPES[extname(path)], body: readFileSync(join(SANDBOX, path)) };
  return { body: path === PAGE ? readFileSync(join(SANDBOX, "page/index.html")) + REPORT : "" };
}

/**
 * The ways to get to the page, by name. `program` is ours, through its start page and its check of the service.
 * `floor` does only what that start must do, in bench/window/start_floor.cpp. `bare` is one web view that goes
 * straight to the page.
 */
function starters(computer, origin) {
  const flags = computer.env.TESSOLAR_SANDBOX_BROWSER_FLAGS.replace(/--remote-debugging-port=\d+/, "");
  const webView = (program, args) =>
    computer.start(join(builtPrograms(), program), args, { env: { QTWEBENGINE_CHROMIUM_FLAGS: flags } });
  return {
    program: () =>
      computer.startProgram([], { env: { TESSOLAR_SANDBOX_ORIGIN: origin, TESSOLAR_SANDBOX_BROWSER_FLAGS: flags } }),
    floor: () => webView("start-floor", [origin, PAGE, join(computer.home, "start-floor")]),
    bare: () => webView("bare-web-view", [origin + PAGE]),
  };
}

async function costOf(start, measure) {
  const loaded = once(loads, "loaded", { signal: AbortSignal.timeout(PATIENCE_MS) });
  const began = performance.now();
  const program = start();
  const processes = () => findProcesses(({ group }) => group === program.pid);
  await loaded;
  const cost = await measure({ loadedAfterMs: performance.now() - began, processes });
  await program.stop();
  await until("the browser engine to end", () => processes().length === 0);
  return cost;
}

const median = (samples) => samples.sort((a, b) => a - b)[Math.floor(samples.length / 2)];

/**
 * Starts each of the named ways in turn, `rounds` times, and gives the median cost of each by name.
 * `measure({ loadedAfterMs, processes })` gives the cost of one start.
 */
export async function medianCosts({ sides, rounds, measure }) {
  const sandbox = await startSandbox();
  try {
    const [computer] = sandbox.computers;
    const start = starters(computer, `https://localhost:${await sandbox.serveSite(servePage)}`);
    const costs = Object.fromEntries(sides.map((side) => [side, []]));
    for (const side of sides) await costOf(start[side], () => {}); // warms the caches
    for (let round = 0; round < rounds; ++round) {
      for (const side of sides) costs[side].push(await costOf(start[side], measure));
    }
    return Object.fromEntries(sides.map((side) => [side, median(costs[side])]));
  } finally {
    await sandbox.stop();
  }
}

/** Prints the figure's line, and fails the run when the ratio is above `atMost`, if there is one. */
export function report(name, ours, reference, atMost) {
  console.log(name, ...[ours, reference, ours / reference].map((figure) => figure.toFixed(2)));
  if (atMost !== undefined && ours / reference > atMost) {
    console.error(`${name} is above its target of ${atMost.toFixed(2)}`);
    process.exitCode = 1;
  }
}
