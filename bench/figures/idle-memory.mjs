#!/usr/bin/env node
// MiB of memory (the PSS of all its processes) that the program holds while it shows a page and does nothing.
// The reference is a bare program with one web view on the same page.
import { readFileSync } from "node:fs";
import { setTimeout as pause } from "node:timers/promises";
import { medianCosts, report } from "../window/compare.mjs";

const SETTLING_MS = 4000;

const mebibytesOf = (pid) => readFileSync(`/proc/${pid}/smaps_rollup`, "utf8").match(/^Pss: +(\d+) kB/m)[1] / 1024;

async function measure({ processes }) {
  await pause(SETTLING_MS);
  return processes().reduce((sum, pid) => sum + mebibytesOf(pid), 0);
}

const { program, bare } = await medianCosts({ sides: ["program", "bare"], rounds: 3, measure });
report("idle-memory", program, bare, 1.2);
