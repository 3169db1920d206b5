import { once } from "node:events";
import { connect } from "node:net";
import { test } from "node:test";
import { Sandbox } from "../../sandbox/harness/sandbox.mjs";
import { until } from "../../sandbox/harness/wait.mjs";

export { MAIN_WINDOW } from "../../sandbox/harness/computer.mjs";
export { until };

/** A test with a sandbox of its own. `body` gets `{ sandbox, ana, ben, context }`, Ben only with two `computers`. */
export function sandboxTest(name, body, { computers = 1 } = {}) {
  test(name, { timeout: 600_000 }, async (context) => {
    const sandbox = await Sandbox.start({ computers });
    context.after(() => sandbox.stop());
    const [ana, ben] = sandbox.computers;
    try {
      await body({ sandbox, ana, ben, context });
    } catch (error) {
      context.diagnostic(sandbox.logs());
      throw error;
    }
  });
}

/** Greets the program as Live's script would, and hangs up. That raises the event `collab://live`. */
export async function raiseLiveEvent(computer) {
  await until("the program to answer on its link", async () => {
    const link = connect(computer.linkPort, "127.0.0.1");
    link.write(`${JSON.stringify({ v: 1, type: "hello", script: "1.0", live: "12.1" })}\n`);
    return once(link, "data").finally(() => link.destroy());
  });
}
