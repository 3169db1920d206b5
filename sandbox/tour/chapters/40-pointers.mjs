// Needs both on the project's page, out of live work, at the newest version and with Live open on their sets.
// Leaves them so.
import assert from "node:assert/strict";
import { MAIN_WINDOW } from "../../harness/computer.mjs";
import { LIVE_WINDOW } from "../../harness/live.mjs";
import { until } from "../../harness/wait.mjs";

export const title = "Ana and Ben see where the other points";

const front = async ({ desktop }) => desktop.focus(await desktop.window(MAIN_WINDOW));

/** Where Live draws a track's header on the screen, while every row of its Arrangement has room. */
async function headerOnScreen({ desktop, live }, track) {
  const { x, y, width } = await desktop.placement(await desktop.window(LIVE_WINDOW));
  const row = (await live.do("state")).tracks.findIndex(({ name }) => name === track);
  assert.notEqual(row, -1, `${track} is in the set`);
  const [left, top] = [x + width - 182, y + 74 + 46 * row];
  return { left, top, right: left + 170, bottom: top + 44, middle: [left + 85, top + 22] };
}

/** The tip of the pointer named `name` that the overlay draws, on the screen, and its colour such as "#FF6FAE". */
async function pointerOnScreen({ desktop }, overlay, name) {
  const tip = await overlay.until(
    `${name}'s pointer`,
    (wanted) => {
      const pointer = [...document.querySelectorAll(".pointer")].find((each) => each.textContent.trim() === wanted);
      if (!pointer) return false;
      document.getAnimations().forEach((animation) => animation.finish());
      const { left, top } = pointer.getBoundingClientRect();
      return { x: left + 3, y: top + 2, colour: getComputedStyle(pointer).getPropertyValue("--colour").trim() };
    },
    name,
  );
  // The overlay lies exactly over Live's window.
  const live = await desktop.placement(await desktop.window(LIVE_WINDOW));
  return { x: Math.round(live.x + tip.x), y: Math.round(live.y + tip.y), colour: tip.colour.toUpperCase() };
}

async function join(computer) {
  await front(computer);
  assert.equal(await computer.view.act("Join live work"), "You have joined.");
  await computer.view.shows("You are in live work");
}

async function leave(computer) {
  await front(computer);
  assert.equal(await computer.view.act("Leave"), "You have left live work.");
}

export async function play({ ana, ben, step }) {
  const track = "Bass";
  let tip;
  await step(ana, "Ana and Ben join live work again", async () => {
    await join(ana);
    await join(ben);
    await ana.view.shows("Follow Ben");
    await ben.view.shows("Follow Ana");
  });
  await step(ben, `Ana points at ${track} in her Live, and her pointer shows on ${track} in Ben's`, async () => {
    await ben.live.bringToFront();
    await ana.live.bringToFront();
    await ana.desktop.xdotool("mousemove", ...(await headerOnScreen(ana, track)).middle);
    const overlay = await ben.findView((url) => url.endsWith("/overlay.html"));
    tip = await pointerOnScreen(ben, overlay, ana.name);
    const { left, top, right, bottom } = await headerOnScreen(ben, track);
    assert.ok(left <= tip.x && tip.x < right && top <= tip.y && tip.y < bottom, `the tip lies on Ben's ${track}`);
    // Drawn on Ben's screen, not merely in the overlay's page: the arrow's body has her colour.
    const arrow = () => ben.desktop.colourAt(tip.x + 4, tip.y + 6);
    await until("her arrow on Ben's screen", async () => `#${await arrow()}` === tip.colour);
  });
  await step(ben, `Ben clicks where she points, and his Live selects ${track}`, async () => {
    assert.notEqual((await ben.live.do("state")).selected, track);
    await ben.desktop.xdotool("mousemove", tip.x, tip.y, "click", 1);
    await ben.live.until(`Ben's Live to select ${track}`, ({ selected }) => selected === track);
  });
  await step(ana, "Both leave", async () => {
    await leave(ben);
    await leave(ana);
  });
}
