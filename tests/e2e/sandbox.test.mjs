// The sandbox's own promise to whoever drives it from outside.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { BUILD, SANDBOX } from "../../sandbox/harness/folders.mjs";
import { Child, findProcesses } from "../../sandbox/harness/processes.mjs";
import { until } from "./support.mjs";

for (const [signal, ending] of [
  ["SIGTERM", 0],
  ["SIGKILL", "SIGKILL"],
]) {
  test(`--serve says where its computers are, and ${signal} ends all of it`, async (context) => {
    const harness = new Child(process.execPath, [join(SANDBOX, "main.mjs"), "--serve", "--computers", "2"], {
      env: process.env,
      log: join(BUILD, "serve.log"),
      talks: true,
    });
    context.after(() => harness.stop());
    const { origin, computers } = JSON.parse(await harness.readLine());

    assert.equal(computers.length, 2);
    for (const { debugPort } of computers) {
      const pages = await (await fetch(`http://127.0.0.1:${debugPort}/json/list`)).json();
      assert.deepEqual(
        pages.map(({ url }) => url),
        [`${origin}/desktop/setup`],
      );
    }
    const folder = dirname(computers[0].home);
    const processes = findProcesses(({ environment }) => environment.some((variable) => variable.includes(folder)));
    assert.ok(processes.length > 10);

    assert.equal(await harness.stop(signal), ending);
    await until(
      "everything to be gone",
      () => !existsSync(folder) && findProcesses(({ pid }) => processes.includes(pid)).length === 0,
    );
  });
}
