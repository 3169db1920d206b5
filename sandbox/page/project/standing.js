import { badge } from "../elements.js";

/** How this computer's copy compares with the project's newest version. */
export function standing({ head }, local) {
  if (!local) return badge("Not on this computer");
  if (head && head.id !== local.state.baseVersionId) return badge(`${head.author.name} shared changes`, "warn");
  return badge("Up to date", "good");
}
