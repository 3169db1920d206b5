// `window.tessolarDesktop`, the page's half of the page bridge (see page_bridge.h). It is a convenience and no guard:
// a page can replace all of it, and gains nothing by that.
(() => {
  "use strict";

  const waiting = new Map();
  const handlers = new Map();
  let calls = 0;

  function request(call, action, name, text) {
    return new Promise((resolve, reject) => {
      waiting.set(call, { resolve, reject });
      dispatchEvent(new CustomEvent("tessolar:request", { detail: JSON.stringify({ call, action, name, text }) }));
    }).finally(() => waiting.delete(call));
  }

  addEventListener("tessolar:delivery", ({ detail }) => {
    const { call, kind, text } = JSON.parse(detail);
    if (kind === "answer") waiting.get(call)?.resolve(JSON.parse(text));
    if (kind === "failure") waiting.get(call)?.reject(text);
    if (kind === "event") handlers.get(call)?.(JSON.parse(text));
  });

  /** Runs a command. The promise gives its answer, or is rejected with a text for the user. */
  async function invoke(name, args) {
    return request(++calls, "invoke", name, JSON.stringify(args ?? {}));
  }

  /** Has `handler` called with `{event, payload}` for each such event. Gives the function that stops it. */
  async function listen(event, handler) {
    const call = ++calls;
    handlers.set(call, (payload) => handler({ event, payload }));
    const listener = await request(call, "listen", event);
    return async () => {
      if (handlers.delete(call)) await request(++calls, "unlisten", listener);
    };
  }

  window.tessolarDesktop = { core: { invoke }, event: { listen } };
})();
