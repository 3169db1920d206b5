import { button, primaryButton } from "../actions.js";
import { badge, card, row, select, valueOf } from "../elements.js";
import { invoke } from "../outside.js";

const STATES = {
  unmounted: ["Not mounted"],
  mounting: ["Connecting", "warn"],
  mounted: ["Mounted", "good"],
  error: ["Failed", "warn"],
};

async function mount() {
  const location = valueOf("location");
  await invoke("mount", { location });
  return `The drive is mounted at ${location}`;
}

const dismount = () => invoke("dismount").then(() => "The drive is dismounted.");
const openFolder = () => invoke("open_folder").then(() => "");

export async function drive({ desktop }) {
  const location = desktop.location ?? desktop.defaultLocation;
  const active = desktop.mount === "mounting" || desktop.mount === "mounted";
  const controls = active
    ? [desktop.mount === "mounted" && button("Open folder", openFolder), button("Dismount", dismount)]
    : [
        select(
          "location",
          (await invoke("choose_location")).letters.map((letter) => `${letter}:`),
        ),
        primaryButton("Mount", mount),
      ];
  return card(
    "Drive",
    row(
      active ? `Tessolar (${location})` : "Tessolar",
      desktop.mountError ?? "Your storage as a drive on this computer.",
      badge(...STATES[desktop.mount]),
      ...controls,
    ),
  );
}
