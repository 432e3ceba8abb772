#!/usr/bin/env bash
# Draws the pictures of the dark front-end into docs/: the main window (at rest and with the pointer on a
# button) and every panel. Builds the drawing tool, then runs it under Xvfb in a fresh working directory,
# with the test suites' stand-in adb and fastboot alone on PATH, so no device and no Discord client is
# reached and the fastboot panel opens.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TARVEX_SCREENSHOT_BUILD:-$root/build/screenshots}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTARVEX_X11_TESTS=OFF >/dev/null
cmake --build "$build" --target newguiscreenshots fakeadb -j2

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/run" "$work/cwd"
chmod 700 "$work/run"
ln -s "$build/tests/fakeadb" "$work/bin/adb"
ln -s "$build/tests/fakeadb" "$work/bin/fastboot"
mkdir -p "$root/docs"
cd "$work/cwd"
XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/run" xvfb-run -a -s "-screen 0 1280x800x24" \
    env PATH="$work/bin" "$build/tests/tools/newguiscreenshots" "$root/docs"
