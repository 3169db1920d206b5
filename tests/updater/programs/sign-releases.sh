#!/bin/sh
# Plays the maker of releases: signs the test installer and the manifests that offer it with real minisign, and throws
# the keys away. Arguments: minisign, the installer, the folder to fill, this platform's name in the manifest.
set -eu
minisign=$1
installer=$2
cd "$3"
platform=$4

"$minisign" -G -f -W -p other.pub -s other.key >minisign.log
"$minisign" -G -f -W -p release.pub -s release.key >minisign.log

# The installer, as release 0.6.0: under the release key, under another key, and in the older form.
comment="Tessolar 0.6.0 $platform"
"$minisign" -S -m "$installer" -s release.key -x release.minisig -t "$comment"
"$minisign" -S -m "$installer" -s other.key -x other.minisig -t "$comment"
"$minisign" -S -m "$installer" -s release.key -x legacy.minisig -t "$comment" -l
"$minisign" -S -m "$installer" -s release.key -x unnamed.minisig

# manifest NAME VERSION INSTALLER-SIGNATURE ADDRESS: "NAME.json", signed with the release key beside it, and with the
# other key as "NAME.json.other.minisig".
manifest() {
    printf '{"version": "%s", "platforms": {"%s": {"url": "%s", "signature": "%s"}}}\n' \
        "$2" "$platform" "$4" "$(base64 -w0 "$3")" >"$1.json"
    "$minisign" -S -m "$1.json" -s release.key -x "$1.json.minisig"
    "$minisign" -S -m "$1.json" -s other.key -x "$1.json.other.minisig"
}
manifest 0.6.0 0.6.0 release.minisig /desktop/installer
manifest 0.5.7 0.5.7 release.minisig /desktop/installer
manifest 0.5.6 0.5.6 release.minisig /desktop/installer
manifest 0.5.7-rc.1 0.5.7-rc.1 release.minisig /desktop/installer
manifest relabelled 99.0.0-urgent-fix-call-0800-555-0100 release.minisig /desktop/installer
manifest other-key 0.6.0 other.minisig /desktop/installer
manifest legacy 0.6.0 legacy.minisig /desktop/installer
manifest unnamed 0.6.0 unnamed.minisig /desktop/installer
manifest plain-http 0.6.0 release.minisig http://127.0.0.1/desktop/installer
manifest elsewhere 0.6.0 release.minisig https://downloads.elsewhere.example/desktop/installer

rm other.key release.key
