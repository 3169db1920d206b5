import { button } from "../actions.js";
import { badge, h, row } from "../elements.js";

const WORK = {
  freezing: "Freezing…",
  saving: "Saving…",
  unfreezing: "Unfreezing…",
  uploading: "Uploading…",
  getting: "Getting it…",
};

function offer({ track, name, from, mine, here, lacks }, { peers }, run) {
  const command = (label, invoked, args, told) =>
    button(label, () => run(invoked, { track, ...args }).then(() => told));
  const sharer = peers.find(({ peer }) => peer === from)?.name ?? "Someone";
  if (mine)
    return [
      badge("Shared by you", "good"),
      command("Stop sharing", "collab_sound_stop", {}, "The sound is withdrawn."),
    ];
  if (here)
    return [badge(`Playing ${sharer}'s sound`, "good"), command("Stop using", "collab_sound_use", { on: false }, "")];
  if (from)
    return [badge(`Shared by ${sharer}`, "accent"), command("Use the sound", "collab_sound_use", { on: true }, "")];
  if (lacks) return badge("Nobody shares its sound", "warn");
  return command("Share the sound", "collab_sound_share", {}, `The sound of ${name} is shared.`);
}

/** A row for each track of the session that plays a plug-in. */
export function sounds(session, run) {
  return (session.sounds ?? []).flatMap((sound) => [
    row(
      sound.name,
      sound.lacks ? `${sound.device} is not on this computer` : sound.device,
      sound.work ? badge(WORK[sound.work], "accent") : offer(sound, session, run),
    ),
    sound.error && h("p.failure", sound.error),
  ]);
}
