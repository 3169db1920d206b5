// The maker's side of an update: a throwaway signing key, an installer signed with it, and the manifest that offers it,
// signed too.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { run } from "./processes.mjs";

/** It installs nothing, and notes its arguments in the home folder of the computer that runs it. */
const INSTALLER = '#!/bin/sh\necho "$@" >> "$HOME/installed.log"\n';
const VERSION = "9.0.0";

/** Gives the public key as the program is built with it, and the release as the downloads host takes it. */
export async function signRelease(folder) {
  const [publicKey, secretKey, installer, manifest] = ["release.pub", "release.key", "installer", "latest.json"].map(
    (name) => join(folder, name),
  );
  writeFileSync(installer, INSTALLER);
  await run("minisign", ["-G", "-W", "-p", publicKey, "-s", secretKey]);
  const platform = process.arch === "arm64" ? "linux-aarch64" : "linux-x86_64";
  // The trusted comment names what the installer is, which the program compares with what the manifest offers.
  await run("minisign", ["-S", "-s", secretKey, "-m", installer, "-t", `Tessolar ${VERSION} ${platform}`]);
  const signature = readFileSync(`${installer}.minisig`, "base64");
  writeFileSync(manifest, JSON.stringify({ version: VERSION, platforms: { [platform]: { url: "/desktop/installer", signature } } }));
  await run("minisign", ["-S", "-s", secretKey, "-m", manifest]);
  return {
    key: readFileSync(publicKey, "base64"),
    release: {
      manifest: readFileSync(manifest, "utf8"),
      manifestSignature: readFileSync(`${manifest}.minisig`, "utf8"),
      installer: INSTALLER,
    },
  };
}
