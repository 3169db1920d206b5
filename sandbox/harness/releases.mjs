// The maker's side of an update: a throwaway signing key, and an installer signed with it.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { run } from "./processes.mjs";

/** It installs nothing, and notes its arguments in the home folder of the computer that runs it. */
const INSTALLER = '#!/bin/sh\necho "$@" >> "$HOME/installed.log"\n';

/** Gives the public key as the program is built with it, and the release as the downloads host takes it. */
export async function signRelease(folder) {
  const [publicKey, secretKey, installer] = ["release.pub", "release.key", "installer"].map((name) => join(folder, name));
  writeFileSync(installer, INSTALLER);
  await run("minisign", ["-G", "-W", "-p", publicKey, "-s", secretKey]);
  await run("minisign", ["-S", "-s", secretKey, "-m", installer]);
  const platform = process.arch === "arm64" ? "linux-aarch64" : "linux-x86_64";
  return {
    key: readFileSync(publicKey, "base64"),
    release: { platform, installer: INSTALLER, signature: readFileSync(`${installer}.minisig`, "utf8") },
  };
}
