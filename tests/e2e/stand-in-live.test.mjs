// The program and the stand-in Live find each other the way that the real ones do. The tour goes on from there.
import assert from "node:assert/strict";
import { pathToFileURL } from "node:url";
import { sandboxTest, until } from "./support.mjs";

sandboxTest(
  "Live is seen starting, connects through the installed script, passes the check and goes",
  async ({ ana }) => {
    await ana.launch();
    await ana.signIn();
    const link = (what, matches) => until(what, async () => matches(await ana.view.invoke("collab_live")));

    await ana.live.start();
    await link("Live's process to be seen", ({ starting }) => starting);
    await ana.view.invoke("install_live_script", {});
    await link("the script to connect", ({ connected }) => connected);
    assert.equal((await ana.view.invoke("collab_live_check")).ok, false, "no set is open");

    const set = ana.writeFile("Music/Idée.als", "Live 12.1.5\ntrack Bass\n");
    ana.start("xdg-open", [pathToFileURL(set).href]);
    await link("the running Live to load the set", ({ setPath }) => setPath === set);
    assert.equal((await ana.view.invoke("collab_live_check")).ok, true);

    await ana.live.do("quit");
    await link("the link to end", ({ connected }) => !connected);
  },
);
