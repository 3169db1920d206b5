import { h } from "./elements.js";
import { drawSections } from "./router.js";
import { account } from "./settings/account.js";
import { drive } from "./settings/drive.js";
import { liveScript } from "./settings/live-script.js";
import { preferences } from "./settings/preferences.js";
import { upkeep } from "./settings/upkeep.js";

/** One file of settings/ each. A section gets `{ me, desktop }`, the account and `desktop_info`, and gives a card. */
const SECTIONS = [
  account,
  drive,
  liveScript,
  preferences,
  upkeep,
];

export async function settingsView(context) {
  return h("div.narrow.stack", h("h1", "Settings"), await drawSections(SECTIONS, context));
}
