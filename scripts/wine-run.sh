#!/usr/bin/env bash
# Runs a Windows program under Wine the way the Wine suites need it: a private prefix in the build folder
# (made once), no Wine debug output, and a Japanese locale so the ANSI code page is 932.
#   scripts/wine-run.sh <program.exe> [arguments...]
# WINEPREFIX, when set, names another prefix. Wine ignores the Unix PATH: WINEPATH prepends to the Windows one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
# No window of Wine's own (crash dialogs, Mono and Gecko installers) may wait for a click.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}"
wine="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            echo "wine-run: making the Wine prefix $WINEPREFIX" >&2
            "$wine" wineboot -i >/dev/null 2>&1
            "$(dirname "$wine")/wineserver" -w 2>/dev/null || wineserver -w
        fi
    ) 9>"$WINEPREFIX.lock"
fi
exec "$wine" "$@"
