import { ask, primaryButton } from "./actions.js";
import { badge, card, controls, h, hint, input, valueOf, words } from "./elements.js";
import { invoke, service } from "./outside.js";
import { standing } from "./project/standing.js";
import { go, link } from "./router.js";

async function createProject() {
  const chosen = await invoke("collab_choose_set");
  if (!chosen) return "";
  const name =
    valueOf("projectName") ||
    chosen.path
      .split(/[\\/]/)
      .pop()
      .replace(/\.als$/i, "");
  const create = (confirm) => invoke("collab_create", { setPath: chosen.path, name, confirm });

  let created = await create(false);
  if (!created.projectId) {
    const missing = created.missing.map(({ path }) => hint(path));
    if (!(await ask("These files of the set are missing", missing, "Share without them"))) return "";
    created = await create(true);
  }
  await go(`/app/shared/${created.projectId}`);
  return created.message;
}

async function projectRow(project) {
  const { id, name, head, role } = project;
  const local = await invoke("collab_local", { projectId: id });
  const newest = head ? `Version ${head.number}, by ${head.author.name}` : "No version yet";
  return link(`/app/shared/${id}`, "a.row", words(name, newest), badge(role), standing(project, local));
}

export async function projectsView() {
  const { projects } = await service("/projects");
  return h(
    "div.narrow.stack",
    h("h1", "Projects"),
    card("Shared with you", projects.length ? await Promise.all(projects.map(projectRow)) : hint("Nothing yet.")),
    card(
      "Start a shared project",
      hint("Tessolar copies the set and its samples into a project folder. The original stays as it is."),
      controls(input("projectName", "Name (the set's own, if empty)"), primaryButton("Choose a set…", createProject)),
    ),
  );
}
