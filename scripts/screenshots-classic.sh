#!/usr/bin/env bash
# Draws the classic main window, its settings, fastboot, recovery and about windows and the connection helpers'
# windows and the app window into docs/classic-*.png. The program runs under Xvfb in an empty working directory,
# with the test suites' stand-ins for adb and fastboot, so no device and no Android tools are needed.
#   scripts/screenshots-classic.sh [build directory]   (default: build/screenshots, configured and built here)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/screenshots}")"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVEX_X11_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target screenshots-classic fakeadb >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/tools"
ln -s "$build/tests/fakeadb" "$work/bin/adb"
ln -s "$build/tests/fakeadb" "$work/bin/fastboot"
# The test suites' stand-in answers every command with success and no output, except: adb lists two phones, and
# answers the package manager from the apps of tools/screenshot-apps.json.
cat >"$work/tools/scenario.json" <<'JSON'
{"rules": [{"program": "adb", "args": ["devices", "-l"], "exit": 0,
            "stdout": "List of devices attached\nR58M20ABCDE            device usb:1-1 product:a52qxx model:SM_A525F device:a52q transport_id:1\n0123456789ABCDEF       unauthorized usb:1-2 transport_id:2\n\n"}]}
JSON
cp "$root/tools/screenshot-apps.json" "$work/tools/packages.json"
# The classic front-end's settings, with the presence off (no Discord here).
printf '{\n    "Settings": {\n        "update-bypass": false,\n        "save-log": false,\n        "discord-rpc": false,\n        "new-gui": false\n    },\n    "version": 2.7\n}' \
    >"$work/config.json"
mkdir -p "$root/docs"
cd "$work"
PATH="$work/bin:$PATH" FAKE_TOOLS_DIR="$work/tools" xvfb-run -a -s "-screen 0 1280x800x24" "$build/tools/screenshots-classic" \
    "$root/docs"
