import { button, toggle } from "../actions.js";
import { card, row } from "../elements.js";
import { invoke } from "../outside.js";

const switchBy = (command) => (on) => invoke(command, { on }).then(() => "Saved.");
const setPanelMode = (on) => invoke("set_panel_mode", { on }).then(() => "");

export function preferences({ desktop }) {
  return card("Preferences",
    toggle("Start at login", "Tessolar waits in the tray.", desktop.autostart, switchBy("set_autostart")),
    toggle("Send crash reports", "They help to find faults.", desktop.crashReports, switchBy("set_crash_reports")),
    row("Panel beside Live", "A narrow window that stays on top.",
        button("Make a panel", () => setPanelMode(true)), button("Make a window", () => setPanelMode(false))));
}
