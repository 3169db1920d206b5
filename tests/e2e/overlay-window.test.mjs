// The window that lies over Live, and what its page draws. The sandbox opens it at (100, 100), 600 by 400.
import assert from "node:assert/strict";
import { LIVE_WINDOW } from "../../sandbox/harness/live.mjs";
import * as setUp from "../../sandbox/tour/chapters/10-sign-in.mjs";
import { MAIN_WINDOW, openSharedProject, sandboxTest, until } from "./support.mjs";

async function openOverlay(computer) {
  await computer.launch([], { env: { TESSOLAR_SANDBOX_OTHER_WINDOWS: "1" } });
  await computer.view.arriveAt("/desktop/setup");
  const overlay = await computer.findView((url) => url.endsWith("/overlay.html"));
  await overlay.until("the overlay's script", () => Boolean(window.paint));
  return overlay;
}

const mark = (peer, more) => ({ peer, name: peer, color: 1, x: 200, y: 100, down: false, ring: [0, 0, 0, 0], ...more });
const pick = (peer, rect, color = 0) => ({ peer, name: peer, color, rect });

sandboxTest("the overlay's page nests boxes, sets names as text, and forgets who has gone", async ({ ana }) => {
  const overlay = await openOverlay(ana);
  const paint = (marks, picks) =>
    overlay.evaluate(
      async (...both) => {
        paint(...both);
        await document.fonts.load("500 12px Geist");
        document.getAnimations().forEach((animation) => animation.finish());
        return [...document.querySelectorAll(".box, .pointer")].map((shape) => {
          const [{ x, y, width }, tag] = [shape, shape.querySelector(".tag")].map((each) =>
            each.getBoundingClientRect(),
          );
          return { name: shape.textContent.trim(), x, y, width, tag: tag.toJSON() };
        });
      },
      marks,
      picks,
    );

  const rect = [50, 60, 100, 40];
  const [top, second, first, pointer] = await paint(
    [mark("p", { name: "<b>Ben</b>", color: 99 })],
    [pick("Ana", rect), pick("Cleo", rect, 2), pick("Dev", [300, 5, 20, 20])],
  );
  assert.deepEqual([first.x, first.y, first.width], [48, 58, 104]);
  assert.deepEqual([second.x, second.y, second.width], [45, 55, 110]);
  assert.ok(first.tag.bottom <= first.y + 2 && second.tag.left >= first.tag.right - 2, "the names stand side by side");
  assert.ok(top.tag.top > top.y + 20, "a name with no room above its box goes below it");
  assert.deepEqual([pointer.name, pointer.x, pointer.y], ["<b>Ben</b>", 197, 98]);
  assert.deepEqual(await overlay.evaluate(() => [...document.fonts].map(({ status }) => status)), ["loaded"]);

  assert.deepEqual(
    (await paint([], [pick("Cleo", rect)])).map(({ name }) => name),
    ["Cleo"],
  );
  assert.deepEqual(await paint([], []), []);

  const foreignScriptRan = await overlay.evaluate(() => {
    document.body.append(Object.assign(document.createElement("script"), { textContent: "window.ran = true" }));
    return Boolean(window.ran);
  });
  assert.equal(foreignScriptRan, false);
});

sandboxTest(
  "in live work one computer's pointer shows over the other's Live, named as text, and lets light and clicks through",
  async ({ ana, ben }) => {
    ana.name = "<b>Ana</b> Lima";
    await setUp.play({ ana, ben, step: (computer, text, action) => action() });
    await openSharedProject({ ana, ben });
    for (const computer of [ana, ben]) {
      await computer.desktop.focus(await computer.desktop.window(MAIN_WINDOW));
      assert.equal(await computer.view.act("Join live work"), "You have joined.");
    }

    // Over the second track's header, which the stand-in draws at the right of its Arrangement.
    const header = async ({ desktop }) => {
      const { x, y, width } = await desktop.placement(await desktop.window(LIVE_WINDOW));
      return [x + width - 97, y + 84 + 46];
    };
    await ben.live.bringToFront();
    const corner = async () => {
      const { x, y } = await ben.desktop.placement(await ben.desktop.window(LIVE_WINDOW));
      return ben.desktop.colourAt(x + 3, y + 3);
    };
    const beforeOverlay = await corner();
    await ana.live.bringToFront();
    await ana.desktop.xdotool("mousemove", ...(await header(ana)));
    const overlay = await ben.findView((url) => url.endsWith("/overlay.html"));
    await overlay.until("Ana's pointer", () =>
      [...document.querySelectorAll(".pointer")].some((pointer) => pointer.textContent.trim() === "<b>Ana</b>"),
    );
    assert.equal(await overlay.evaluate(() => document.querySelectorAll(".pointer b").length), 0);

    // The arrow shows in Ana's colour, and Ben's Live shows through everywhere else.
    const live = await ben.desktop.placement(await ben.desktop.window(LIVE_WINDOW));
    const arrow = await overlay.evaluate(() => {
      const pointer = document.querySelector(".pointer");
      document.getAnimations().forEach((animation) => animation.finish());
      const { left, top } = pointer.getBoundingClientRect();
      return { x: left + 3, y: top + 2, colour: getComputedStyle(pointer).getPropertyValue("--colour").trim() };
    });
    const [x, y] = [Math.round(live.x + arrow.x + 4), Math.round(live.y + arrow.y + 6)];
    await until("the arrow", async () => `#${await ben.desktop.colourAt(x, y)}` === arrow.colour);
    assert.equal(await corner(), beforeOverlay);

    const { tracks, selected } = await ben.live.do("state");
    assert.notEqual(selected, tracks[1].name);
    await ben.desktop.xdotool("mousemove", ...(await header(ben)), "click", 1);
    await ben.live.until("the click to reach Live", ({ selected }) => selected === tracks[1].name);
  },
  { computers: 2 },
);
