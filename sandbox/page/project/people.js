import { button, toggle } from "../actions.js";
import { badge, card, controls, input, row, select, takeValue, valueOf } from "../elements.js";
import { service } from "../outside.js";

async function invite(project) {
  await service(`/projects/${project.id}/members`, { email: valueOf("invitee"), role: valueOf("role") });
  return `${takeValue("invitee")} is in the project.`;
}

export function people({ project }) {
  const requireReviews = (on) => service(`/projects/${project.id}/review-flow`, { on }).then(() => "Saved.");
  return card(
    "People",
    project.members.map(({ name, email, role }) => row(name, email, badge(role))),
    project.role === "owner" && [
      toggle("Review first", "Members send their changes for review.", project.reviewFlow, requireReviews),
      controls(
        input("invitee", "E-mail address"),
        select("role", ["member", "listener"]),
        button("Invite", () => invite(project)),
      ),
    ],
  );
}
