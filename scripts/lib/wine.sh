#!/usr/bin/env bash
# wine.sh PROGRAM [ARGUMENT…]: runs a Windows program under Wine and exits as it does.
# Each checkout has a Wine of its own in build/wine, which touches neither the user's home nor the user's display.
set -euo pipefail

HOME=$(cd "$(dirname "$0")/../.." && pwd)/build/wine
export HOME WINEPREFIX=$HOME/prefix WINEDEBUG=${WINEDEBUG:--all}
export LC_ALL=C.UTF-8 # Else file names lose their non-ASCII letters.
# With its debugger on, Wine lets a crashed program exit 0 about half the time.
export WINEDLLOVERRIDES='mscoree=;mshtml=;winemenubuilder.exe=;winedbg.exe=d'
unset DISPLAY WAYLAND_DISPLAY XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME

create_prefix() {
    rm -rf "$WINEPREFIX"
    wine wineboot --init
    wine reg add 'HKCU\Software\Wine' /v Version /d win10
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null # Windows exist, and are shown nowhere.
    wineserver --wait
    touch "$WINEPREFIX/complete"
}

# Starting Wine takes seconds, so it stays for a minute after its last program. It is started apart from the program
# because its services would hold the program's output open for that long.
start_wine() {
    [[ -e $WINEPREFIX/complete ]] || create_prefix
    if wineserver --persistent=60; then wine wineboot; fi
}

# run PROGRAM [ARGUMENT…]: as wine, naming the exit code of a run that fails; leaves its time in `milliseconds`.
run() {
    local start=$EPOCHREALTIME status=0
    wine "$@" || status=$?
    milliseconds=$(((${EPOCHREALTIME/./} - ${start/./}) / 1000))
    ((status == 0)) || echo "wine.sh: $(basename "$1") ended with exit code $status after $milliseconds ms" >&2
    return "$status"
}

mkdir -p "$HOME"
exec {lock}>"$HOME/lock"
flock "$lock"
trap 'echo "wine.sh: Wine did not start:" >&2 && tail -n 20 "$HOME/start.log" >&2' EXIT
start_wine </dev/null >>"$HOME/start.log" 2>&1 {lock}>&-
trap - EXIT
exec {lock}>&-

# Now and then Wine ends a program at once, with a failure and without a word, before any of it has run. None of ours
# gets through Wine that fast, so such a run is started once more.
status=0
run "$@" || status=$?
if ((status != 0 && milliseconds < 30)); then
    status=0
    run "$@" || status=$?
fi
exit "$status"
