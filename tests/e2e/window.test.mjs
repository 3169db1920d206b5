// The main window: closing, the tray, where it may go, and panel mode.
import assert from "node:assert/strict";
import { SCREEN } from "../../sandbox/harness/desktop.mjs";
import { MAIN_WINDOW, sandboxTest, until } from "./support.mjs";

const close = ({ desktop }) => desktop.close(MAIN_WINDOW);

sandboxTest("closing hides the window, and the tray brings it back", async ({ ana }) => {
  await ana.launch();
  await ana.signIn();
  await ana.view.fill("projectName", "half typed");

  await close(ana);
  assert.ok(ana.program.running);
  await ana.desktop.clickTrayIcon();
  await ana.desktop.window(MAIN_WINDOW);
  assert.equal(await ana.view.evaluate(() => document.querySelector("[name=projectName]").value), "half typed");

  await close(ana);
  await ana.desktop.chooseInTray("settings");
  await ana.desktop.window(MAIN_WINDOW);
  await ana.view.arriveAt("/app/settings/desktop");
});

sandboxTest("web links that lead elsewhere go to the browser, and all others nowhere", async ({ sandbox, ana }) => {
  await ana.launch();
  await ana.view.arriveAt("/desktop/setup");
  const follow = async (href, target = "") => {
    await ana.view.evaluate(
      (attributes) => {
        document.querySelector("#link")?.remove();
        document.body.prepend(
          Object.assign(document.createElement("a"), { id: "link", textContent: "link", ...attributes }),
        );
      },
      { href, target },
    );
    await ana.view.page.click("#link");
  };

  for (const href of ["mailto:ben@example.com", "ms-msdt:anything", "file:///etc/hostname"]) {
    await follow(href);
    await follow(href, "_blank");
  }
  await follow("https://elsewhere.example/a?b=c%20d");
  await until("the first address to be opened", () => ana.opened().length > 0);
  await follow(`${sandbox.origin}/app`, "_blank");
  await until("the second address to be opened", () => ana.opened().length > 1);

  assert.deepEqual(ana.opened(), ["https://elsewhere.example/a?b=c%20d", `${sandbox.origin}/app`]);
  assert.deepEqual(
    (await ana.browser.pages()).map((page) => page.url()),
    [`${sandbox.origin}/desktop/setup`],
  );
});

sandboxTest("panel mode docks the window on top at the right, and gives its place back", async ({ ana }) => {
  await ana.launch();
  await ana.view.arriveAt("/desktop/setup");
  const window = await ana.desktop.window(MAIN_WINDOW);
  const placedSo = (what, matches) =>
    until(what, async () => {
      const placement = await ana.desktop.placement(window);
      assert.ok(matches(placement), JSON.stringify(placement));
      return placement;
    });
  const before = await placedSo("the first size", ({ width, height }) => width === 1280 && height === 800);
  const FRAME = 4;

  await ana.view.invoke("set_panel_mode", { on: true });
  await placedSo(
    "the panel",
    ({ x, width, height, onTop }) =>
      onTop && width === 420 && height === 860 && Math.abs(x + width - SCREEN.width) <= FRAME,
  );

  await ana.view.invoke("set_panel_mode", { on: false });
  await placedSo("the old place", (placement) => JSON.stringify(placement) === JSON.stringify(before));
});
