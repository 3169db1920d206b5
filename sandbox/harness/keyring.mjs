// A computer's own session bus, with an unlocked keyring on it.
import { randomUUID } from "node:crypto";
import { join } from "node:path";
import { HARNESS } from "./folders.mjs";
import { run } from "./processes.mjs";
import { until } from "./wait.mjs";

export async function startKeyring(computer) {
  const rules = `--config-file=${join(HARNESS, "bus.conf")}`;
  const bus = computer.start("dbus-daemon", [rules, "--nofork", "--print-address"], { talks: true });
  computer.env.DBUS_SESSION_BUS_ADDRESS = await bus.readLine();

  const keyring = computer.start("gnome-keyring-daemon", ["--foreground", "--unlock", "--components=secrets"], {
    talks: true,
  });
  keyring.process.stdin.end(randomUUID());
  const question = [
    "--session",
    "--print-reply",
    "--dest=org.freedesktop.secrets",
    "/org/freedesktop/secrets",
    "org.freedesktop.Secret.Service.ReadAlias",
    "string:default",
  ];
  await until("the keyring", async () =>
    (await run("dbus-send", question, { env: computer.env })).includes("/collection/"),
  );
}
