import { ask, button, primaryButton } from "../actions.js";
import { card, controls, hint, input, row, takeValue, valueOf } from "../elements.js";
import { settle } from "./conflicts.js";

const describePlugIn = ({ device, track }) => `${device} on ${track}`;

async function getChanges(run) {
  const answer = await settle(await run("collab_get_changes"), run);
  if (!answer) return "Nothing was changed.";
  if (answer.upToDate) return "You already have the newest version.";
  return [`Version ${answer.number} is now in ${answer.setName}.`, ...answer.lines].join("\n");
}

async function undoMerge(run) {
  await run("collab_undo_merge");
  return "Your set is back as it was before the changes came in.";
}

function describeShare(answer) {
  if (answer.behind) return "Someone shared a newer version. Get changes first.";
  if (answer.nothingToShare) return answer.message;
  takeValue("note");
  const carried = answer.fromOwner.map((plugIn) => `The settings of ${describePlugIn(plugIn)} were kept.`);
  return [`Shared as version ${answer.number}.`, ...carried].join("\n");
}

async function saveVersion(run) {
  const save = (sure) => run("collab_save_version", { note: valueOf("note"), sure });
  const answer = await save(false);
  if (!("losing" in answer)) return describeShare(answer);
  const losses = answer.losing?.map(describePlugIn) ?? ["Tessolar could not check what would be lost."];
  const sure = await ask(`Plug-in settings of version ${answer.number} would be lost`, losses.map(hint), "Save anyway");
  return sure ? describeShare(await save(true)) : "Nothing was shared.";
}

async function sendForReview(run) {
  await run("collab_send_for_review", { note: valueOf("note") });
  takeValue("note");
  return "Your changes are waiting for a review.";
}

export function changes({ local, run }) {
  if (!local) return null;
  const writable = !local.state.readOnly;
  return card("Changes",
    row("From the others", "They are combined with your own.",
        writable && button("Undo merge", () => undoMerge(run)), primaryButton("Get changes", () => getChanges(run))),
    writable && [
      row("Your own", "Save in Live first. Save version also checks for lost plug-in settings."),
      controls(input("note", "What did you change?"),
        button("Send for review", () => sendForReview(run)),
        button("Save version", () => saveVersion(run)),
        primaryButton("Share", () => run("collab_share", { note: valueOf("note") }).then(describeShare))),
    ]);
}
