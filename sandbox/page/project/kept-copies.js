import { button } from "../actions.js";
import { card, hint, row, timeOf } from "../elements.js";

const REASONS = {
  merge: "Before getting changes", refresh: "Before a newer version",
  go_back: "Before undoing a merge", version: "Before live work",
  save: "A save that could not be kept as a draft",
};

async function reopen(run, id) {
  const { setName, opened } = await run("collab_kept_open", { id });
  return opened ? `Live is opening ${setName}.` : `${setName} is in the project folder.`;
}

export async function keptCopies({ run }) {
  const { copies, more } = await run("collab_kept_list");
  if (!copies.length) return null;
  return card("Kept copies",
    copies.map(({ id, why, when, setName }) =>
      row(REASONS[why] ?? "A kept copy", `${setName} · ${timeOf(when)}`, button("Reopen", () => reopen(run, id)))),
    more > 0 && hint(`And ${more} older.`));
}
