import { button, primaryButton } from "../actions.js";
import { card, row } from "../elements.js";
import { service } from "../outside.js";
import { settle } from "./conflicts.js";

async function describePreview(answer, run) {
  const preview = await settle(answer, run);
  if (!preview) return "No preview was made.";
  return [`Live is opening a preview with ${preview.author}'s changes.`, ...preview.lines].join("\n");
}

async function accept(run, reviewId) {
  const answer = await run("collab_review_accept", { reviewId });
  if (answer.listenAgain) return `${answer.message}\n${await describePreview(answer.review, run)}`;
  return `Accepted as version ${answer.number}.`;
}

async function close(run, project, reviewId) {
  await service(`/projects/${project.id}/reviews/${reviewId}/close`, {});
  await run("collab_review_close", { reviewId });
  return "The review is closed.";
}

export function reviews({ project, local, run }) {
  const open = project.reviews.filter(({ status }) => status === "open");
  if (!open.length) return null;
  const choices = (reviewId) => [
    button("Close", () => close(run, project, reviewId)),
    button("Listen", async () => describePreview(await run("collab_review_open", { reviewId }), run)),
    primaryButton("Accept", () => accept(run, reviewId)),
  ];
  const mayReview = Boolean(local) && !local.state.readOnly;
  return card(
    "Reviews",
    open.map(({ id, author, note }) => row(`${author.name}'s changes`, note, mayReview && choices(id))),
  );
}
