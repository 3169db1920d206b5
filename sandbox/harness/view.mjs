// A web view of the program, worked through its debugging port as a person would work the page.
import { setTimeout as pause } from "node:timers/promises";
import { until } from "./wait.mjs";

export class View {
  /** `page` is puppeteer's. */
  constructor(page) {
    this.page = page;
  }

  evaluate(script, ...args) {
    return this.page.evaluate(script, ...args);
  }

  /** Waits until `script` gives something truthy in the page, through any navigations, and returns that. */
  async until(what, script, ...args) {
    try {
      return await until(what, () => this.evaluate(script, ...args));
    } catch (error) {
      const shown = await this.evaluate(() => `${location.href}\n${document.body.innerText}`).catch(() => "nothing");
      throw new Error(`${error.message} The page shows ${shown}`, { cause: error.cause });
    }
  }

  /** Waits until the sandbox's page has drawn the route `path`. */
  arriveAt(path) {
    return this.until(`the page ${path}`, (wanted) => document.body.dataset.route === wanted, path);
  }

  shows(text) {
    return this.until(`the text "${text}"`, (wanted) => document.body.innerText.includes(wanted), text);
  }

  /** Gives what the page shows a moment to reach the screen. A hidden window draws nothing, so this can run out. */
  async settled() {
    const twoFrames = () =>
      new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 100))));
    await Promise.race([this.evaluate(twoFrames).catch(() => {}), pause(1500)]);
  }

  /** Runs a command as the page would. A refusal becomes an error with its text. */
  async invoke(command, args) {
    const { answer, refusal } = await this.evaluate(
      (name, values) =>
        tessolarDesktop.core.invoke(name, values).then(
          (answer) => ({ answer }),
          (refusal) => ({ refusal }),
        ),
      command,
      args,
    );
    if (refusal !== undefined) throw new Error(refusal);
    return answer;
  }

  /** Clicks the button, link or label that begins with `label`, as soon as it can be clicked. */
  click(label) {
    return this.until(
      `something to click named "${label}"`,
      (wanted) => {
        const dialog = document.querySelector("dialog[open]");
        if (!dialog && document.querySelector("[aria-busy=true]")) return false;
        const controls = [...(dialog ?? document).querySelectorAll("button:enabled, a, label")];
        const control = controls.find((each) => each.offsetParent && each.innerText.trim().startsWith(wanted));
        control?.scrollIntoView({ block: "nearest" });
        control?.click();
        return Boolean(control);
      },
      label,
    );
  }

  /** Puts `value` into the field `name`. */
  fill(name, value) {
    return this.until(
      `the field ${name}`,
      (wanted, text) => {
        const field = document.querySelector(`[name="${wanted}"]`);
        if (field) field.value = text;
        return Boolean(field);
      },
      name,
      value,
    );
  }

  /** Waits for the running action to end, and gives what the page says of it. Throws when that is an error. */
  async outcome() {
    const { kind, text } = await this.until("the action to end", () => {
      const notice = document.getElementById("outcome");
      return !document.querySelector("[aria-busy=true]") && { kind: notice.className, text: notice.textContent };
    });
    if (kind.includes("error")) throw new Error(text);
    return text;
  }

  /** Clicks, and gives the outcome. */
  async act(label) {
    await this.click(label);
    return this.outcome();
  }
}
