#!/usr/bin/env node
// Milliseconds from launch until the web application's page has loaded, by way of the start page and its check of
// the connection. The reference is a bare program with one web view that goes straight to the same page.
import { compare } from "../window/compare.mjs";

await compare({ name: "start", atMost: 1.3, rounds: 11, measure: ({ loadedAfterMs }) => loadedAfterMs });
