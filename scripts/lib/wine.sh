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

mkdir -p "$HOME"
exec {lock}>"$HOME/lock"
flock "$lock"
start_wine </dev/null >>"$HOME/start.log" 2>&1 {lock}>&-
exec {lock}>&-

exec wine "$@"
