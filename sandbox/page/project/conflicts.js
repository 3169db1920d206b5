import { ask } from "../actions.js";
import { h, hint } from "../elements.js";

const SIDES = { mine: ["Keep mine", "You"], theirs: ["Take theirs", "They"] };

function question(conflict) {
  const side = ([value, [label, who]]) => h("label.side",
    h("input", { type: "radio", name: conflict.id, value, required: true }),
    h("div", h("strong", label), hint(`${who} ${conflict[value]} it.`)));
  return h("div", h("strong", conflict.name), h("div.sides", Object.entries(SIDES).map(side)));
}

/** Has the user answer what a merge has left open, as often as it asks. Gives the last answer, or null on Cancel. */
export async function settle(answer, run) {
  while (answer.conflicts) {
    const questions = [hint("Choose which side goes into the combined set."), answer.conflicts.map(question)];
    const choices = await ask("Both of you changed this", questions, "Combine");
    if (!choices) return null;
    answer = await run("collab_resolve", { mergeId: answer.mergeId, choices });
  }
  return answer;
}
