#!/usr/bin/env bash
# Draws the pictures of the dark front-end into docs/newgui-*.png: the main window (at rest and with the
# pointer on a button) and every panel, the app list with the apps of tools/screenshot-apps.json. The program runs under Xvfb in a fresh working directory, with the
# test suites' stand-in adb and fastboot alone on PATH, so no device and no Discord client is reached and
# the fastboot panel opens.
#   scripts/screenshots-newgui.sh [build directory]   (default: build/screenshots, configured and built here)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build/screenshots}")"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVEX_X11_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target screenshots-newgui fakeadb >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/run" "$work/cwd"
chmod 700 "$work/run"
ln -s "$build/tests/fakeadb" "$work/bin/adb"
ln -s "$build/tests/fakeadb" "$work/bin/fastboot"
# The device list shows a phone on USB, ready, and one that still waits for the user's permission.
mkdir -p "$work/tools"
cat >"$work/tools/scenario.json" <<'JSON'
{"rules": [{"program": "adb", "args": ["devices", "-l"], "exit": 0,
            "stdout": "List of devices attached\nR58M20ABCDE            device usb:1-1 product:a52qxx model:SM_A525F device:a52q transport_id:1\n0123456789ABCDEF       unauthorized usb:1-2 transport_id:2\n\n"}]}
JSON
# The phone's apps for the app list: the user's, the phone's own, some disabled, some removed.
cp "$root/tools/screenshot-apps.json" "$work/tools/packages.json"
mkdir -p "$root/docs"
cd "$work/cwd"
XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/run" xvfb-run -a -s "-screen 0 1280x800x24" \
    env PATH="$work/bin" FAKE_TOOLS_DIR="$work/tools" "$build/tools/screenshots-newgui" "$root/docs"
