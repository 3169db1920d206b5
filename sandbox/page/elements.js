// The few shapes that every view is made of. Text is always set as text, never as markup.

/** `h("p.muted", { title: "…" }, "text", child)`. Children that are false, null or undefined are left out. */
export function h(selector, ...rest) {
  const [tag, ...classes] = selector.split(".");
  const element = document.createElement(tag);
  if (classes.length) element.className = classes.join(" ");
  if (rest[0]?.constructor === Object) Object.assign(element, rest.shift());
  element.append(...rest.flat(2).filter((child) => child !== false && child !== null && child !== undefined));
  return element;
}

export const card = (title, ...content) => h("section.card", h("h2", title), ...content);
export const controls = (...content) => h("div.controls", ...content);
export const hint = (text) => h("p.muted", text);
/** `tone` is "good", "warn" or "accent". */
export const badge = (text, tone) => h(tone ? `span.badge.${tone}` : "span.badge", text);
export const words = (title, detail) => h("div.words", h("strong", title), detail ? h("span.muted", detail) : null);
export const row = (title, detail, ...beside) => h("div.row", words(title, detail), ...beside);

/** What is typed into a named field outlasts redrawing; `valueOf` reads it, and `takeValue` also empties it. */
export const input = (name, placeholder) => h("input", { name, placeholder, autocomplete: "off", spellcheck: false });
export const select = (name, options) => h("select", { name }, options.map((option) => h("option", option)));
export const valueOf = (name) => document.querySelector(`[name="${name}"]`).value;
export function takeValue(name) {
  const value = valueOf(name);
  document.querySelector(`[name="${name}"]`).value = "";
  return value;
}

export const timeOf = (text) => new Date(text).toLocaleString("en-GB", { dateStyle: "medium", timeStyle: "short" });
export const counted = (count, noun) => `${count} ${noun}${count === 1 ? "" : "s"}`;
