import { button } from "../actions.js";
import { card, row } from "../elements.js";
import { invoke } from "../outside.js";
import { go } from "../router.js";

async function signOut() {
  await invoke("sign_out_device");
  await go("/desktop/setup");
  return "This computer is signed out.";
}

export function account({ me, desktop }) {
  return card(
    "This computer",
    row(desktop.computerName, `Signed in as ${me.name} (${me.email})`, button("Sign out", signOut)),
    row(
      `Tessolar ${desktop.version}`,
      "The desktop app",
      button("Check for updates", () => invoke("check_for_updates")),
    ),
  );
}
