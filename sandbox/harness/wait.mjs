// Waiting for something that another process does.
import { setTimeout as pause } from "node:timers/promises";

/** How long anything may take before it counts as never happening. Generous, for busy machines. */
export const PATIENCE_MS = Number(process.env.TESSOLAR_SANDBOX_PATIENCE_MS ?? 60_000);

/** Calls `look` until it gives something truthy, and returns that. An exception counts as "not yet". */
export async function until(what, look, { patience = PATIENCE_MS } = {}) {
  const deadline = Date.now() + patience;
  for (let cause; ; await pause(40)) {
    try {
      const seen = await look();
      if (seen) return seen;
    } catch (error) {
      cause = error;
    }
    if (Date.now() > deadline) throw new Error(`Gave up waiting for ${what}.`, { cause });
  }
}
