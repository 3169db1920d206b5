// Drawing the view that the address names: whole, from fresh answers, whenever anything may have changed.
import { h } from "./elements.js";
import { messageOf } from "./outside.js";

const content = document.getElementById("content");
let drawView = async () => null;
let drawings = 0;

/** `draw(path)` gives the element for a path, or nothing when it has gone elsewhere. */
export function startRouter(draw) {
  drawView = draw;
  addEventListener("popstate", redraw);
  return redraw();
}

export function go(path) {
  history.pushState(null, "", path);
  scrollTo(0, 0);
  return redraw();
}

export function link(path, selector, ...children) {
  const follow = (event) => {
    event.preventDefault();
    dispatchEvent(new Event("leaving"));
    go(path);
  };
  return h(selector, { href: path, onclick: follow }, ...children);
}

/** Replaces the children of `parent`, unless nothing would change. What has been typed, and the focus, stay. */
export function update(parent, ...children) {
  if (
    parent.children.length === children.length &&
    children.every((child, at) => child.isEqualNode(parent.children[at]))
  )
    return;
  const fields = [...parent.querySelectorAll("[name]")].map((field) => [field, field === document.activeElement]);
  parent.replaceChildren(...children);
  for (const [old, focused] of fields) {
    const field = parent.querySelector(`[name="${old.name}"]`);
    if (field) field.value = old.value;
    if (focused) field?.focus();
  }
}

let newest;

/** Resolves once the page shows what was true at the time of the call, or something newer. */
export function redraw() {
  const drawing = ++drawings;
  const path = location.pathname;
  const failed = (failure) => h("div.narrow.card", h("p.failure", messageOf(failure)));
  newest = drawView(path)
    .catch(failed)
    .then((view) => {
      if (drawing !== drawings) return newest;
      if (document.body.dataset.route !== path) content.replaceChildren();
      update(content, view);
      document.body.dataset.route = path;
    });
  return newest;
}

/** Draws each section from `context`. One that fails says so in its place; one that gives nothing is left out. */
export function drawSections(sections, context) {
  const failed = (failure) => h("section.card", h("p.failure", messageOf(failure)));
  return Promise.all(sections.map((section) => Promise.resolve(context).then(section).catch(failed)));
}
