import { button } from "../actions.js";
import { card, counted, hint, row } from "../elements.js";

export function versions({ project, run }) {
  const open = ({ id, number }) =>
    run("collab_open_version", { versionId: id }).then(() => `Live is opening a read-only copy of version ${number}.`);
  const ofKind = (wanted) => project.versions.filter(({ kind }) => kind === wanted);
  const versionRow = (version) => row(`Version ${version.number}, by ${version.author.name}`,
    [version.note, version.summary].filter(Boolean).join(" · "), button("Open a copy", () => open(version)));
  return card("Versions", ofKind("main").reverse().map(versionRow),
              hint(`The service also keeps ${counted(ofKind("draft").length, "draft")}.`));
}
