import { button, toggle } from "../actions.js";
import { badge, card, row } from "../elements.js";
import { invoke } from "../outside.js";

async function install(choose) {
  const { installed } = await invoke("install_live_script", { choose });
  return installed ? "The script is installed." : "Choose your Ableton User Library first.";
}

async function check() {
  const { ok, checks, live, script } = await invoke("collab_live_check");
  if (ok) return `Live ${live} and script ${script} are ready for live work.`;
  throw new Error(
    checks
      .filter((each) => !each.ok)
      .map(({ name, detail }) => detail ?? name)
      .join("\n"),
  );
}

function describe({ connected, connectedVersion, installed, installedVersion }) {
  if (connected) return badge(`${connectedVersion} is running`, "good");
  return installed ? badge(`${installedVersion} is installed`, "accent") : badge("Not installed", "warn");
}

export async function liveScript() {
  const [status, autosave] = await Promise.all([invoke("live_script_status"), invoke("autosave_status")]);
  const setAutosave = (on) => invoke("set_autosave", { on }).then(() => "Saved.");
  return card(
    "Ableton Live",
    row(
      "The Tessolar script",
      "It tells Tessolar when you save, and what Live shows.",
      describe(status),
      button("Install the script", () => install(false)),
    ),
    row(
      "User Library",
      status.userLibrary,
      button("Choose another…", () => install(true)),
    ),
    row("Ready for live work?", "The script checks itself and Live.", button("Check Live", check)),
    toggle(
      "Save automatically",
      `While Live is in front and stopped. Live work saves every ${autosave.liveEvery} seconds anyway.`,
      autosave.on,
      setAutosave,
    ),
  );
}
