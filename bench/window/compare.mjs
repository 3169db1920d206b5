// Starts the program and a bare web view in turn, on one sandbox computer and on the same page.
// Neither has a debugging port: the page itself reports that it has loaded.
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

/** Prints the figure's line. `measure({ loadedAfterMs, processes })` gives the cost of one start. */
export async function compare({ name, atMost, rounds, measure }) {
  const sandbox = await startSandbox();
  try {
    const [computer] = sandbox.computers;
    const origin = `https://localhost:${await sandbox.serveSite(servePage)}`;
    const flags = computer.env.TESSOLAR_SANDBOX_BROWSER_FLAGS.replace(/--remote-debugging-port=\d+/, "");
    const sides = [
      () =>
        computer.startProgram([], { env: { TESSOLAR_SANDBOX_ORIGIN: origin, TESSOLAR_SANDBOX_BROWSER_FLAGS: flags } }),
      () =>
        computer.start(join(builtPrograms(), "bare-web-view"), [origin + PAGE], {
          env: { QTWEBENGINE_CHROMIUM_FLAGS: flags },
        }),
    ];
    const costs = [[], []];
    for (const side of sides) await costOf(side, () => {}); // warms the caches
    for (let round = 0; round < rounds; ++round) {
      for (const [index, side] of sides.entries()) costs[index].push(await costOf(side, measure));
    }
    const [ours, reference] = costs.map(median);
    console.log(name, ...[ours, reference, ours / reference].map((figure) => figure.toFixed(2)));
    if (ours / reference > atMost) {
      console.error(`${name} is above its target of ${atMost.toFixed(2)}`);
      process.exitCode = 1;
    }
  } finally {
    await sandbox.stop();
  }
}
