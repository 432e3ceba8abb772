#!/usr/bin/env bash
# Draws the classic main window and its settings, fastboot, recovery and about windows into docs/classic-*.png.
# The program runs under Xvfb in an empty working directory, with stand-ins for adb and fastboot that answer
# every command with success, so no device and no Android tools are needed.
#   scripts/screenshots-classic.sh [build directory]   (default: build/screenshots, configured and built here)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/screenshots}")"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVEX_X11_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target screenshots-classic >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for name in adb fastboot; do
    printf '#!/bin/sh\nexit 0\n' >"$work/bin/$name"
    chmod +x "$work/bin/$name"
done
# The classic front-end's settings, with the presence off (no Discord here).
printf '{\n    "Settings": {\n        "update-bypass": false,\n        "save-log": false,\n        "discord-rpc": false,\n        "new-gui": false\n    },\n    "version": 2.7\n}' \
    >"$work/config.json"
mkdir -p "$root/docs"
cd "$work"
PATH="$work/bin:$PATH" xvfb-run -a -s "-screen 0 1280x800x24" "$build/tools/screenshots-classic" "$root/docs"
