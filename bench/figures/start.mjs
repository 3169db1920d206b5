#!/usr/bin/env node
// Milliseconds from launch until the web application's page has loaded, by way of the start page and its check of
// the connection. The reference is the floor: a program that does only what the start must do. `start-floor` puts
// the floor itself against a bare web view that goes straight to the same page, to show what that much costs.
import { medianCosts, report } from "../window/compare.mjs";

const { program, floor, bare } = await medianCosts({
  sides: ["program", "floor", "bare"],
  rounds: 11,
  measure: ({ loadedAfterMs }) => loadedAfterMs,
});
report("start", program, floor, 1.1);
report("start-floor", floor, bare);
