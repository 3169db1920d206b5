import assert from "node:assert/strict";

export const title = "Two computers are set up";

export async function play({ ana, ben, step }) {
  for (const computer of [ana, ben]) {
    await step(computer, `${computer.name} starts Tessolar for the first time`, async () => {
      await computer.launch();
      await computer.view.arriveAt("/desktop/setup");
    });
    await step(computer, `${computer.name} signs in`, async () => {
      await computer.signIn();
      assert.equal((await computer.view.invoke("desktop_info")).hasToken, true);
    });
    await step(computer, `${computer.name} opens the settings from the tray and installs Live's script`, async () => {
      await computer.desktop.chooseInTray("settings");
      await computer.view.arriveAt("/app/settings/desktop");
      assert.equal(await computer.view.act("Install the script"), "The script is installed.");
    });
    await computer.view.click("Projects");
  }
}
