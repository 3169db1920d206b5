// One running instance, and the share links that reach it.
import assert from "node:assert/strict";
import { once } from "node:events";
import { readFileSync } from "node:fs";
import { connect, createServer } from "node:net";
import { join } from "node:path";
import { MAIN_WINDOW, sandboxTest, until } from "./support.mjs";

const PROJECT = "12345678-9abc-def0-1234-56789abcdef0";

/** What the running instance answers a second start with no arguments: "\n" for taken, "q" for quitting. */
async function instanceAnswer(computer) {
  const socket = connect(join(computer.home, "run", "com.tessolar.desktop"));
  try {
    await once(socket, "connect");
    socket.write(Buffer.alloc(4)); // an empty list of arguments, as Qt's data stream writes it
    const [reply] = await once(socket, "data");
    return reply.toString("latin1", 0, 1);
  } catch {
    return "";
  } finally {
    socket.destroy();
  }
}

sandboxTest("a second start hands over its share link and exits with 0", async ({ ana }) => {
  await ana.launch();
  await ana.signIn();
  await ana.desktop.xdotool("windowminimize", await ana.desktop.window(MAIN_WINDOW));
  await until("the window to be minimised", async () => !(await ana.desktop.findWindow(MAIN_WINDOW)));

  assert.equal(await ana.startProgram([`tessolar://open/${PROJECT.toUpperCase()}`]).ended, 0);
  await ana.view.arriveAt(`/app/shared/${PROJECT}`);
  await ana.desktop.window(MAIN_WINDOW);
});

sandboxTest("of eight simultaneous starts one stays, also after a crash", async ({ ana }) => {
  await ana.launch();
  await ana.program.stop("SIGKILL");
  await until("the crashed program's processes to end", () => ana.programProcesses().length === 0);

  const starts = Array.from({ length: 8 }, () => ana.startProgram());
  await until("all but one to end", () => starts.filter(({ running }) => running).length <= 1);
  const ended = starts.filter(({ running }) => !running);
  assert.deepEqual(await Promise.all(ended.map((start) => start.ended)), Array(7).fill(0));
  await ana.attach(starts.find(({ running }) => running));
  await ana.view.arriveAt("/desktop/setup");
});

sandboxTest("a second start waits for an instance that is quitting, however long, then takes over", async ({ ana }) => {
  // A report intake that never answers holds up the quit for the time that pending reports get.
  const silent = createServer(() => {});
  silent.listen(0, "127.0.0.1");
  await once(silent, "listening");
  const env = { TESSOLAR_SANDBOX_REPORT_ENDPOINT: `http://key@127.0.0.1:${silent.address().port}/1` };
  try {
    await ana.launch([], { env });
    const first = ana.program;
    await ana.desktop.chooseInTray("quit");
    await until("the first to say that it is quitting", async () => (await instanceAnswer(ana)) === "q");

    const second = ana.startProgram([], { env: { ...env, TESSOLAR_SANDBOX_INSTANCE_PATIENCE_MS: "200" } });
    assert.equal(await first.ended, 0);
    await ana.attach(second);
    await ana.view.arriveAt("/desktop/setup");
  } finally {
    silent.close();
  }
});

sandboxTest("a second start gives up on an instance that does not answer, ends with 0 and says why", async ({ ana }) => {
  await ana.launch();
  process.kill(ana.program.pid, "SIGSTOP");
  try {
    const second = ana.startProgram([], { env: { TESSOLAR_SANDBOX_INSTANCE_PATIENCE_MS: "500" } });
    assert.equal(await second.ended, 0);
    assert.match(readFileSync(second.log, "utf8"), /^Tessolar is already running but does not answer, so this start ends\.$/m);
  } finally {
    process.kill(ana.program.pid, "SIGCONT");
  }
});
