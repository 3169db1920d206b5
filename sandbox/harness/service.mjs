// The stand-in service, as a program behind https.
import { once } from "node:events";
import { readFileSync } from "node:fs";
import { request } from "node:https";
import { join } from "node:path";
import { text } from "node:stream/consumers";
import { BIN, SANDBOX } from "./folders.mjs";
import { Child } from "./processes.mjs";

export class Service {
  static async start({ folder, env, certificates }) {
    const args = [
      "--certificate",
      certificates.certificate,
      "--key",
      certificates.key,
      "--page",
      join(SANDBOX, "page"),
    ];
    const child = new Child(join(BIN, "tessolar-sandbox-service"), args, {
      env,
      log: join(folder, "service.log"),
      talks: true,
    });
    return new Service(child, await child.readLine(), readFileSync(certificates.authority));
  }

  constructor(child, origin, authority) {
    this.child = child;
    this.origin = origin;
    this.authority = authority;
  }

  /** Sends JSON and gives the answer's JSON, or null for none. Throws when the service refuses. */
  async ask(method, path, body) {
    const headers = { "Content-Type": "application/json" };
    const sent = request(this.origin + path, { method, headers, ca: this.authority, agent: false });
    sent.end(body === undefined ? undefined : JSON.stringify(body));
    const [answer] = await once(sent, "response");
    const content = await text(answer);
    if (answer.statusCode >= 400) throw new Error(`${method} ${path}: ${answer.statusCode} ${content}`);
    return JSON.parse(content || "null");
  }

  /** Lets every request wait until `action` has ended. */
  async whileStalled(action) {
    this.child.process.kill("SIGSTOP");
    try {
      return await action();
    } finally {
      this.child.process.kill("SIGCONT");
    }
  }

  /** Pulls the network cable, or puts it back. */
  setReachable(reachable) {
    return this.ask("POST", "/sandbox/reachable", { reachable });
  }
}
