// The window that lies over Live, and what its page draws. The sandbox opens it at (100, 100), 600 by 400.
import assert from "node:assert/strict";
import { MAIN_WINDOW, sandboxTest, until } from "./support.mjs";

async function openOverlay(computer) {
  await computer.launch([], { env: { TESSOLAR_SANDBOX_OTHER_WINDOWS: "1" } });
  await computer.view.arriveAt("/desktop/setup");
  const overlay = await computer.findView((url) => url.endsWith("/overlay.html"));
  await overlay.until("the overlay's script", () => Boolean(window.paint));
  return overlay;
}

const mark = (peer, more) => ({ peer, name: peer, color: 1, x: 200, y: 100, down: false, ring: [0, 0, 0, 0], ...more });
const pick = (peer, rect, color = 0) => ({ peer, name: peer, color, rect });

sandboxTest("the overlay shows its marks over other windows, and lets light and clicks through", async ({ ana }) => {
  const overlay = await openOverlay(ana);
  await ana.view.evaluate(() => {
    document.body.style.background = "#00ff00";
    document.getElementById("content").hidden = true;
    addEventListener("click", () => (window.clicked = true));
  });
  await ana.desktop.focus(await ana.desktop.window(MAIN_WINDOW));
  await overlay.evaluate((marks) => paint(marks), [mark("Ben")]);

  await until("the arrow", async () => (await ana.desktop.colourAt(100 + 203, 100 + 107)) === "FF6FAE");
  await until("the page below", async () => (await ana.desktop.colourAt(100 + 400, 100 + 300)) === "00FF00");
  await ana.desktop.xdotool("mousemove", 100 + 203, 100 + 107, "click", 1);
  await ana.view.until("the click", () => window.clicked);
});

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
