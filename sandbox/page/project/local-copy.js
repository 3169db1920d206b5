import { ask, button, primaryButton } from "../actions.js";
import { badge, card, counted, h, hint, row, timeOf } from "../elements.js";

async function open(run) {
  let answer = await run("collab_open");
  if (answer.blockers.length) throw new Error(answer.blockers.join("\n"));
  if (!answer.opened) {
    if (!(await ask("Before you open this project", answer.warnings.map(hint), "Open anyway"))) return "";
    answer = await run("collab_open", { confirm: true });
  }
  if (!answer.opened) throw new Error([...answer.blockers, ...answer.warnings].join("\n"));
  return "The project is on this computer, and Live is opening it.";
}

function drafts({ waiting, stopped, lastBackup }) {
  const state = waiting ? badge(`${counted(waiting, "draft")} to upload`, "warn") : badge("Nothing waiting", "good");
  const last = lastBackup ? `Last kept on ${timeOf(lastBackup)}` : "Every save in Live is kept as a draft.";
  return [row("Drafts", last, state), stopped && h("p.failure", stopped)];
}

export function localCopy({ local, run }) {
  if (!local) {
    return card("On this computer", row("Not here yet", "Opening it downloads the set and its files.",
                                        primaryButton("Open in Live", () => open(run))));
  }
  const { state, folder, newer } = local;
  return card("On this computer",
    row(`${state.setName}, from version ${state.baseNumber}`, folder,
        button("Open my set", () => run("collab_open_my_set").then(() => "Live is opening your set."))),
    state.readOnly ? hint("This is a read-only copy.") : drafts(local),
    newer.map(({ track, device }) => hint(`The project has newer settings for ${device} on ${track}.`)));
}
