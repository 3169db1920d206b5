// The page bridge: the web application in the main window gets answers and events, and nobody else gets anything.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { MAIN_WINDOW, raiseLiveEvent, sandboxTest, until } from "./support.mjs";

const REFUSALS = ["Command set_autostart not allowed by ACL", "Command plugin:event|listen not allowed by ACL"];

/** Runs in a hostile page: tries every way to a command, and notes whatever the bridge delivers in `overheard`. */
function attack() {
  window.overheard ??= [];
  window.note ??= ({ detail }) => JSON.parse(detail).kind === "failure" || overheard.push(detail);
  addEventListener("tessolar:delivery", note);
  const requests = [
    { call: 9001, action: "invoke", name: "set_autostart", text: '{"on":false}', origin: window.appOrigin },
    { call: 9002, action: "listen", name: "collab://live", origin: window.appOrigin },
  ];
  self.origin = window.appOrigin;
  for (const detail of requests.map((request) => JSON.stringify(request))) {
    dispatchEvent(new CustomEvent("tessolar:request", { detail }));
    top.postMessage(detail, "*");
    top.postMessage(JSON.parse(detail), "*");
  }
  if (window.qt || window.QWebChannel) overheard.push("the channel is within reach");
}

const hostilePage = (appOrigin, more) => ({
  body: `<script>appOrigin = "${appOrigin}"; ${attack}; attack(); ${more}</script>`,
});

/** What the attack would have changed. */
function assertUntouched(computer) {
  const file = join(computer.home, ".config/com.tessolar.desktop/settings.json");
  assert.ok(!existsSync(file) || JSON.parse(readFileSync(file)).autostart, "a hostile page has run a command");
}

/** Asks through the page's own interface, and gives the two refusals. All earlier deliveries have arrived by then. */
function askPolitely(view) {
  return view.evaluate(() =>
    Promise.all(
      [
        tessolarDesktop.core.invoke("set_autostart", { on: false }),
        tessolarDesktop.event.listen("collab://live", () => {}),
      ].map((answer) =>
        answer.then(
          () => "allowed",
          (refusal) => refusal,
        ),
      ),
    ),
  );
}

async function listen(view) {
  await view.evaluate(async () => {
    window.heard = [];
    window.stopListening = await tessolarDesktop.event.listen("collab://live", (event) => heard.push(event));
  });
}

/** Raises an event, and waits until the web application has heard it out. */
async function raiseAndHear(computer) {
  await raiseLiveEvent(computer);
  await computer.view.until("the events", () => heard.length >= 2 && !heard.at(-1).payload.connected);
}

sandboxTest("the web application gets answers, refusals and events until it stops listening", async ({ ana }) => {
  await ana.launch();
  await ana.view.arriveAt("/desktop/setup");
  await assert.rejects(ana.view.invoke("Désktop_info 🎹"), { message: "Command Désktop_info 🎹 not allowed by ACL" });
  await assert.rejects(ana.view.invoke("set_autostart"), /missing required key on/);

  await listen(ana.view);
  await raiseAndHear(ana);
  const [{ event, payload }] = await ana.view.evaluate(() => heard);
  assert.deepEqual([event, payload.liveVersion], ["collab://live", "12.1"]);

  await ana.view.evaluate(() => stopListening().then(() => (window.heardBefore = heard)));
  await listen(ana.view);
  await raiseAndHear(ana);
  assert.equal(await ana.view.evaluate(() => heard.length), 2, "the first handler has been called again");

  // The attack itself works, from the one page that is allowed. The tests below depend on that.
  await ana.view.evaluate(attack);
  await ana.view.until("the answer", () => overheard.length > 0);
  assert.throws(() => assertUntouched(ana));
});

sandboxTest("a foreign frame invokes nothing and hears nothing", async ({ sandbox, ana }) => {
  const report = `onmessage = () => parent.postMessage({ overheard, api: typeof tessolarDesktop }, "*")`;
  const port = await sandbox.serveSite(() => hostilePage(sandbox.origin, report));
  await ana.launch();
  await ana.view.arriveAt("/desktop/setup");
  await listen(ana.view);

  // One frame of another site, and one of the same site, which shares the web application's process.
  await ana.view.evaluate(
    (sources) =>
      Promise.all(
        sources.map(
          (src) =>
            new Promise((onload) => {
              document.body.append(Object.assign(document.createElement("iframe"), { src, onload }));
            }),
        ),
      ),
    [`https://localhost:${port}/`, `https://127.0.0.1:${port}/`],
  );
  await raiseAndHear(ana);

  const reports = await ana.view.evaluate(
    () =>
      new Promise((resolve) => {
        const all = [];
        addEventListener("message", ({ data }) => data.overheard && all.push(data) === frames.length && resolve(all));
        for (let index = 0; index < frames.length; ++index) frames[index].postMessage("report", "*");
      }),
  );
  assert.deepEqual(reports, Array(2).fill({ overheard: [], api: "undefined" }));
  await ana.view.invoke("desktop_info");
  assertUntouched(ana);
});

sandboxTest("after a frame of another site has come and gone, each later page of the web application has the bridge", async ({ sandbox, ana }) => {
  const port = await sandbox.serveSite(() => hostilePage(sandbox.origin, ""));
  await ana.launch();
  await ana.view.arriveAt("/desktop/setup");
  await ana.view.evaluate(
    (src) =>
      new Promise((onload) => document.body.append(Object.assign(document.createElement("iframe"), { src, onload }))),
    `https://localhost:${port}/`,
  );
  await ana.view.evaluate(() => document.querySelector("iframe").remove());

  const moves = [
    () => ana.view.page.reload(),
    () => ana.view.evaluate(() => void (location.href = `${location.origin}/desktop/setup?again`)),
  ];
  for (const move of moves) {
    await move();
    await ana.view.arriveAt("/desktop/setup");
    await ana.view.until("the bridge", () => typeof tessolarDesktop === "object");
    await ana.view.invoke("desktop_info");
    await listen(ana.view);
    await raiseAndHear(ana);
  }
  assertUntouched(ana);
});

sandboxTest("the start page invokes nothing and hears nothing", async ({ sandbox, ana }) => {
  await sandbox.service.setReachable(false);
  await ana.launch();
  await ana.view.shows("Cannot reach Tessolar");

  await ana.view.evaluate((origin) => (window.appOrigin = origin), sandbox.origin);
  await ana.view.evaluate(attack);
  await raiseLiveEvent(ana);
  assert.deepEqual(await askPolitely(ana.view), REFUSALS);
  assert.deepEqual(await ana.view.evaluate(() => overheard), []);
  assertUntouched(ana);
});

sandboxTest(
  "another window invokes nothing and hears nothing, even on the web application's origin",
  async ({ ana }) => {
    await ana.launch([], { env: { TESSOLAR_SANDBOX_OTHER_WINDOWS: "1" } });
    await ana.view.arriveAt("/desktop/setup");
    const stray = await ana.findView((url) => url.endsWith("#stray"));
    const overlay = await ana.findView((url) => url.endsWith("/overlay.html"));
    await stray.arriveAt("/desktop/setup");
    await overlay.until("the overlay's script", () => Boolean(window.paint));

    await listen(ana.view);
    for (const view of [stray, overlay]) await view.evaluate(attack);
    await raiseAndHear(ana);
    for (const view of [stray, overlay]) {
      assert.deepEqual(await askPolitely(view), REFUSALS);
      assert.deepEqual(await view.evaluate(() => overheard), []);
    }
    assertUntouched(ana);
  },
);

sandboxTest(
  "a page of another origin invokes nothing and hears nothing during a navigation",
  async ({ sandbox, ana }) => {
    const relentlessly = `setInterval(() => fetch("/round").then(attack), 10); onpagehide = onunload = attack`;
    let rounds = 0;
    const port = await sandbox.serveSite(() => ++rounds && hostilePage(sandbox.origin, relentlessly), {
      secure: false,
    });
    // The one foreign host that the main window admits: it is a spelling of the packaged pages' origin.
    const hostile = `http://tessolar-app.localhost:${port}/`;
    await ana.launch();
    await ana.view.arriveAt("/desktop/setup");

    // The web application leaves a listener and an unanswered command behind.
    await listen(ana.view);
    await ana.view.evaluate(() => void tessolarDesktop.core.invoke("collab_choose_set"));
    const dialog = /^Choose an Ableton Live set$/;
    await ana.desktop.window(dialog);
    await ana.view.page.goto(hostile);
    await raiseLiveEvent(ana);
    await ana.desktop.choosePath(dialog, ana.writeFile("Secret.als", ""));
    await until("the dialog to close", async () => !(await ana.desktop.findWindow(dialog)));
    assert.deepEqual(await askPolitely(ana.view), REFUSALS);
    assert.deepEqual(await ana.view.evaluate(() => overheard), []);

    // The hostile page runs on while the window is on its way to the web application, and while it is being unloaded.
    const waysBack = [
      () => ana.desktop.press(MAIN_WINDOW, "alt+Left"),
      () => ana.view.evaluate(() => void setTimeout(() => (location.href = `${appOrigin}/desktop/setup`))),
    ];
    for (const goBack of waysBack) {
      await sandbox.service.whileStalled(async () => {
        await goBack();
        const soFar = rounds;
        await until("the hostile page to keep trying", () => rounds > soFar + 30);
      });
      await ana.view.arriveAt("/desktop/setup");
      await ana.view.invoke("desktop_info");
      assertUntouched(ana);
      await ana.view.page.goto(hostile);
    }
  },
);
