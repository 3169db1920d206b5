import { ask, button, primaryButton, toggle } from "../actions.js";
import { badge, card, h, hint, row } from "../elements.js";
import { invoke } from "../outside.js";
import { sounds } from "./sounds.js";

/** Has the user choose between the room's version and their own set. Gives the join's arguments, or null on Cancel. */
async function chooseSet({ number, lost, canKeep, copies }) {
  const side = (value, label, detail) =>
    h(
      "label.side",
      h("input", { type: "radio", name: "set", value, defaultChecked: value === "switch" }),
      h("div", h("strong", label), hint(detail)),
    );
  const choice = await ask(
    `Your set is not version ${number}`,
    [
      hint("Everyone in live work starts from the same set."),
      lost.map(({ track, device }) => hint(`Version ${number} lacks your settings for ${device} on ${track}.`)),
      h(
        "div.sides",
        side(
          "switch",
          `Switch to version ${number}`,
          copies ? "Your own set is kept as a copy." : "You have changed nothing.",
        ),
        canKeep && side("keep", "Keep my set", "It becomes the newest version."),
      ),
    ],
    "Continue",
  );
  return choice && { [choice.set]: true };
}

async function join(run) {
  let answer = await run("collab_live_join");
  while (answer.needsSwitch) {
    const choice = await chooseSet(answer.needsSwitch);
    if (!choice) return "";
    answer = await run("collab_live_join", choice);
  }
  return answer.copy ? `You have joined. Your own set is kept as ${answer.copy}.` : "You have joined.";
}

function person(session, run, { peer, name, role }) {
  if (peer === session.me?.peer) return row(name, role, badge("You"));
  const follow = (whom) => () => run("collab_live_follow", { peer: whom }).then(() => "");
  return row(
    name,
    role,
    session.following === peer ? button("Stop following", follow(null)) : button(`Follow ${name}`, follow(peer)),
  );
}

function standing({ detail, error }) {
  if (detail === "live") return badge("Live", "good");
  return detail === "error" ? badge(`Trouble: ${error}`, "warn") : badge("Joining…", "accent");
}

export async function liveWork({ local, run }) {
  if (!local) return null;
  const session = await run("collab_live_session");
  if (!session) {
    return card(
      "Live work",
      row(
        "Work at the same time",
        "Each of you in your own Live.",
        primaryButton("Join live work", () => join(run)),
      ),
    );
  }
  const leave = () => run("collab_live_leave").then(() => "You have left live work.");
  const showPointers = (on) => invoke("collab_live_pointers", { on }).then(() => "");
  return card(
    "Live work",
    row("You are in live work", "When you leave, it is saved as a version.", standing(session), button("Leave", leave)),
    session.peers.map((peer) => person(session, run, peer)),
    sounds(session, run),
    session.pointers !== null &&
      toggle("Show the others' pointers", "They are drawn over Live.", session.pointers, showPointers),
  );
}
