// The two things that the page talks to.

/** Runs a command of the desktop application. It rejects with a text for the user. */
export function invoke(command, args) {
  return window.tessolarDesktop?.core.invoke(command, args) ?? Promise.reject("Open this page in the desktop app.");
}

/** Calls `handler` with the payload of each such event of the desktop application. */
export function listen(event, handler) {
  return window.tessolarDesktop?.event.listen(event, ({ payload }) => handler(payload));
}

/** Asks the stand-in service: a GET, or with a body a POST. It rejects with an error that has the `status`. */
export const service = (path, body) => ask(`/web${path}`, body);

/** The same for the controls that only a sandbox has. */
export const behindTheScenes = (path, body) => ask(`/sandbox${path}`, body);

async function ask(address, body) {
  const post = { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) };
  const answer = await fetch(address, body && post).catch(() => {
    throw new Error("The service cannot be reached.");
  });
  const content = answer.status === 204 ? null : await answer.json();
  if (!answer.ok) throw Object.assign(new Error(content.message), { status: answer.status });
  return content;
}

export const messageOf = (failure) => failure?.message ?? String(failure);
