// A throwaway certificate authority. Only the sandbox's computers ever trust it.
import { mkdirSync, rmSync } from "node:fs";
import { join } from "node:path";
import { run } from "./processes.mjs";

function makeCertificate(certificate, key, name, more) {
  const common = ["req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "30"];
  return run("openssl", [...common, "-subj", `/CN=${name}`, "-out", certificate, "-keyout", key, ...more]);
}

/** Makes the authority and one certificate for the loopback host in `folder`, and gives their files. */
export async function makeCertificates(folder) {
  const [authority, authorityKey, certificate, key] =
    ["authority.pem", "authority.key", "service.pem", "service.key"].map((name) => join(folder, name));
  await makeCertificate(authority, authorityKey, "Tessolar sandbox authority", []);
  await makeCertificate(certificate, key, "localhost", [
    "-CA", authority, "-CAkey", authorityKey,
    "-addext", "basicConstraints=CA:FALSE", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
  ]);
  rmSync(authorityKey);
  return { authority, certificate, key };
}

/** Makes the web views that run with the home folder `home` trust `authority`. */
export async function trustAuthority(home, authority) {
  const store = join(home, ".pki/nssdb");
  mkdirSync(store, { recursive: true });
  await run("certutil", ["-d", `sql:${store}`, "-N", "--empty-password"]);
  await run("certutil", ["-d", `sql:${store}`, "-A", "-t", "C,,", "-n", "Tessolar sandbox", "-i", authority]);
}
