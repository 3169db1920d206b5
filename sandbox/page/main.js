// The sandbox's stand-in for the web application. It calls the real commands and shows what they answer.
import { showProgress, showTrouble } from "./actions.js";
import { badge, h } from "./elements.js";
import { invoke, listen, service } from "./outside.js";
import { projectView } from "./project.js";
import { projectsView } from "./projects.js";
import { go, link, redraw, startRouter, update } from "./router.js";
import { settingsView } from "./settings.js";
import { setupView } from "./setup.js";

const SETUP = "/desktop/setup";
const SETTINGS = "/app/settings/desktop";
const REFRESH_MS = 2000;

const menu = document.getElementById("menu");

function liveBadge(live) {
  if (live?.connected) return badge(`Live ${live.liveVersion ?? "connected"}`, "good");
  return live?.starting ? badge("Live is starting", "warn") : badge("Live is not open");
}

async function drawMenu(path, me) {
  const item = (to, label, current) => link(to, current ? "a.current" : "a", label);
  const live = await invoke("collab_live").catch(() => null);
  update(menu, item("/app", "Projects", path !== SETTINGS), item(SETTINGS, "Settings", path === SETTINGS),
         h("span.who", liveBadge(live), me.name));
}

/** Who is signed in both to the service and on this computer, if anyone. */
async function signedIn() {
  const me = await service("/me").catch((failure) => (failure.status === 401 ? null : Promise.reject(failure)));
  const desktop = await invoke("desktop_info");
  return me && desktop.hasToken ? { me, desktop } : null;
}

async function draw(path) {
  if (path === SETUP) {
    update(menu);
    return setupView();
  }
  const context = await signedIn();
  if (!context) return void go(SETUP);
  await drawMenu(path, context.me);
  if (path === SETTINGS) return settingsView(context);
  const projectId = path.match(/^\/app\/shared\/([^/]+)$/)?.[1];
  return projectId ? projectView({ ...context, projectId }) : projectsView(context);
}

// The stand-in service pushes no news, so the page looks again now and then.
async function keepFresh() {
  if (!document.hidden && location.pathname !== SETUP) await redraw();
  setTimeout(keepFresh, REFRESH_MS);
}

listen("collab://progress", showProgress);
listen("collab://error", showTrouble);
for (const event of ["collab://status", "collab://live", "collab://live-session"]) listen(event, redraw);
startRouter(draw).then(() => setTimeout(keepFresh, REFRESH_MS));
