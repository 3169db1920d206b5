// The trusted half of the page bridge (see page_bridge.h). It runs before the page's own scripts, in a script world
// that shares the page's DOM and none of its objects. The page can say what it wants done, but not who it is.
(() => {
  "use strict";

  const origin = self.origin;
  const documentId = crypto.getRandomValues(new Uint32Array(4)).join("-");

  const connected = new Promise((resolve) => {
    new QWebChannel(qt.webChannelTransport, ({ objects: { bridge } }) => {
      bridge.delivered.connect((addressee, call, kind, text) => {
        if (addressee !== documentId) return;
        dispatchEvent(new CustomEvent("tessolar:delivery", { detail: JSON.stringify({ call, kind, text }) }));
      });
      bridge.open(documentId, origin);
      resolve(bridge);
    });
  });

  addEventListener("tessolar:request", async ({ detail }) => {
    const { call, action, name, text } = JSON.parse(detail);
    const bridge = await connected;
    if (action === "invoke") bridge.invoke(documentId, Number(call), String(name), String(text));
    if (action === "listen") bridge.listen(documentId, Number(call), String(name));
    if (action === "unlisten") bridge.unlisten(documentId, Number(call), Number(name));
  });
})();
