import { badge, h } from "./elements.js";
import { invoke, service } from "./outside.js";
import { changes } from "./project/changes.js";
import { keptCopies } from "./project/kept-copies.js";
import { liveWork } from "./project/live-work.js";
import { localCopy } from "./project/local-copy.js";
import { people } from "./project/people.js";
import { reviews } from "./project/reviews.js";
import { standing } from "./project/standing.js";
import { versions } from "./project/versions.js";
import { drawSections } from "./router.js";

// One file of project/ each. A section gives a card or nothing, from `{ me, desktop, project, local, run }`:
// `project` is the service's view of it, `local` the answer of `collab_local` (null when it is not on this computer),
// and `run(command, args)` invokes a command with this project's id.
const WIDE_COLUMN = [
  localCopy,
  liveWork,
  changes,
  reviews,
];
const NARROW_COLUMN = [
  versions,
  people,
  keptCopies,
];

export async function projectView({ projectId, ...visitor }) {
  const run = (command, args) => invoke(command, { projectId, ...args });
  const [project, local] = await Promise.all([service(`/projects/${projectId}`), run("collab_local")]);
  const context = { ...visitor, project, local, run };
  const columns = await Promise.all([WIDE_COLUMN, NARROW_COLUMN].map((sections) => drawSections(sections, context)));
  return h("div.stack",
    h("div.row", h("h1", project.name), badge(project.role), standing(project, local)),
    h("div.columns", columns.map((cards) => h("div.stack", cards))));
}
