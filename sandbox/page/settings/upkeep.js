import { button } from "../actions.js";
import { card, counted, row } from "../elements.js";
import { behindTheScenes, invoke } from "../outside.js";

const check = () => invoke("check_for_updates").then(() => "");
const publish = (damaged) => behindTheScenes("/release", { offered: true, damaged })
  .then(({ version }) => `Version ${version} is on the downloads host. Check for updates to get it.`);

export async function upkeep({ desktop }) {
  const { reports } = await behindTheScenes("/reports");
  const errors = reports.filter(({ type }) => type === "event").map(({ payload }) => payload.exception.values[0]);
  return card("Updates and reports",
    row(`Version ${desktop.version}`, null, button("Check for updates", check)),
    row("Play the maker", "The sandbox's installer only ends the program. A damaged one is refused.",
        button("Publish an update", () => publish(false)), button("Publish a damaged one", () => publish(true))),
    row(`${counted(errors.length, "error report")} received`, errors.map(({ type, value }) => `${type} ${value}`).join(", ")));
}
