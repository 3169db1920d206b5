import { button } from "../actions.js";
import { badge, card, row } from "../elements.js";
import { invoke } from "../outside.js";

async function install(choose) {
  const { installed } = await invoke("install_live_script", { choose });
  return installed ? "The script is installed." : "Choose your Ableton User Library first.";
}

function describe({ connected, connectedVersion, installed, installedVersion }) {
  if (connected) return badge(`${connectedVersion} is running`, "good");
  return installed ? badge(`${installedVersion} is installed`, "accent") : badge("Not installed", "warn");
}

export async function liveScript() {
  const status = await invoke("live_script_status");
  return card("Ableton Live",
    row("The Tessolar script", "It tells Tessolar when you save, and what Live shows.", describe(status),
        button("Install the script", () => install(false))),
    row("User Library", status.userLibrary, button("Choose another…", () => install(true))));
}
