// Running what the user asks for: one thing at a time, with its progress, its questions and its outcome.
import { controls, h, words } from "./elements.js";
import { messageOf } from "./outside.js";
import { redraw } from "./router.js";

const [content, outcome, trouble, progress] = ["content", "outcome", "trouble", "progress"].map((id) =>
  document.getElementById(id),
);

const STEPS = {
  download: "Downloading",
  upload: "Uploading",
  packing: "Keeping your save",
  merging: "Combining the changes",
  saving: "Saving",
  opening: "Opening in Live",
};

const isBusy = () => content.getAttribute("aria-busy") === "true";

function tell(text, tone = "") {
  outcome.textContent = text ?? "";
  outcome.className = `notice ${tone}`;
}

/** Runs `action`, which gives a sentence about how it went, or fails. */
export async function act(action) {
  if (isBusy()) return;
  content.setAttribute("aria-busy", "true");
  tell("");
  showProgress({ step: "Working" });
  const told = await Promise.resolve()
    .then(action)
    .then(
      (text) => [text],
      (failure) => [messageOf(failure), "error"],
    );
  await redraw();
  tell(...told);
  progress.hidden = true;
  content.removeAttribute("aria-busy");
}

export const button = (label, action) => h("button", { type: "button", onclick: () => act(action) }, label);
export const primaryButton = (label, action) => Object.assign(button(label, action), { className: "primary" });

/** A row with a switch; `action` gets its new position. */
export function toggle(title, detail, on, action) {
  const flip = (event) => {
    event.preventDefault(); // it moves when the change has worked
    act(() => action(!on));
  };
  return h("label.row", words(title, detail), h("input", { type: "checkbox", defaultChecked: on, onclick: flip }));
}

/** Shows a `collab://progress` payload. Work in the background is not shown. */
export function showProgress({ step, done = 0, total = 0, bytesDone = done, bytesTotal = total }) {
  if (!isBusy()) return;
  const [label, bar] = progress.children;
  label.textContent = `${STEPS[step] ?? step}…${total ? ` ${done} of ${total} files` : ""}`;
  if (bytesTotal) Object.assign(bar, { max: bytesTotal, value: bytesDone });
  else bar.removeAttribute("value");
  progress.hidden = false;
}

/** Shows a `collab://error` payload until it is clicked away. */
export function showTrouble({ message }) {
  trouble.textContent = message;
}

/** Asks in a dialog. Gives the values of the named fields in `body` when the user agrees, else null. */
export function ask(title, body, agree) {
  const cancel = h("button", { value: "no", formNoValidate: true }, "Cancel");
  const form = h(
    "form.stack",
    { method: "dialog" },
    h("h2", title),
    body,
    controls(cancel, h("button.primary", { value: "yes" }, agree)),
  );
  const dialog = document.body.appendChild(h("dialog", form));
  progress.hidden = true;
  dialog.showModal();
  return new Promise((resolve) => {
    dialog.onclose = () => {
      resolve(dialog.returnValue === "yes" ? Object.fromEntries(new FormData(form)) : null);
      dialog.remove();
      showProgress({ step: "Working" });
    };
  });
}

for (const notice of [outcome, trouble]) notice.onclick = () => (notice.textContent = "");
addEventListener("leaving", () => tell(""));
