#!/usr/bin/env bash
# Starts the program in a real X11 window under Xvfb in an empty working directory and checks that
# the window "Tarvex | v2.7" maps within a few seconds.
set -euo pipefail
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash -c '
    "$0" & pid=$!
    for _ in $(seq 1 100); do
        if xdotool search --onlyvisible --name "^Tarvex \| v2\.7$" >/dev/null 2>&1; then
            echo "window-check: window mapped"; kill $pid; wait $pid 2>/dev/null; exit 0
        fi
        sleep 0.1
    done
    echo "window-check: no window titled \"Tarvex | v2.7\" within 10 s" >&2; kill $pid; exit 1
' "$binary"
