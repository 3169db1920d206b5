import { randomInt } from "node:crypto";
import { mkdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

// Each test file runs in a process of its own, and a port is picked long before the program that listens on it
// starts. So a picked port is reserved, for all the harness's processes, by a file named after it that lives as
// long as the process that picked it. A reservation left behind by a process that was killed only costs a port.
const reservations = join(tmpdir(), "tessolar-harness-ports");
const mine = [];

process.on("exit", () => mine.forEach((file) => rmSync(file, { force: true })));

function reserve(port) {
  mkdirSync(reservations, { recursive: true });
  const file = join(reservations, String(port));
  try {
    writeFileSync(file, `${process.pid}\n`, { flag: "wx" });
  } catch (error) {
    if (error.code === "EEXIST") return false;
    throw error;
  }
  mine.push(file);
  return true;
}

function canListen(port) {
  return new Promise((resolve) => {
    const server = createServer().once("error", () => resolve(false));
    server.listen(port, "127.0.0.1", () => server.close(() => resolve(true)));
  });
}

/** A free loopback port, from below the range that the system hands to outgoing connections meanwhile. */
export async function freePort() {
  for (;;) {
    const port = randomInt(12_000, 32_000);
    if (reserve(port) && (await canListen(port))) return port;
  }
}
