#!/usr/bin/env bash
# The Windows program's real window, under Wine and Xvfb, run from the unzipped package:
#   1. in an empty folder it maps "Tarvex | v2.7" and writes config.json with CR LF line ends only;
#   2. with that file set to the classic front-end it maps its 720x420 main window "Tarvex" (the classic start
#      runs "adb version" first: the fake adb of the Windows test build stands in for it, on Wine's PATH).
#   scripts/windows-window-check.sh <zip> [folder for screenshots]
# With a screenshot folder, each window is saved there as windows-newgui.png and windows-classic.png.
# TARVEX_FAKE_ADB_EXE names the fake adb.exe (default: the one scripts/build-windows.sh --tests built).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
zip="$(realpath "${1:?usage: windows-window-check.sh <zip> [screenshot folder]}")"
shots="${2:+$(realpath -m "$2")}"
# A prefix of its own, so ending its programs never touches a Wine suite running beside it.
export WINEPREFIX="${TARVEX_WINDOW_CHECK_PREFIX:-$root/build/windows/wineprefix-window}"

work="$(mktemp -d)"
# The prefix is this check's alone: whatever a broken earlier run left in it is ended first and last.
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "${TARVEX_KEEP_WINDOW_CHECK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
(cd "$work" && cmake -E tar xf "$zip")
exe="$(find "$work" -maxdepth 2 -name tarvex.exe | head -n 1)"
[ -n "$exe" ] || { echo "windows-window-check: no tarvex.exe in $zip" >&2; exit 1; }
mkdir "$work/cwd" "$work/bin"
fake="${TARVEX_FAKE_ADB_EXE:-$root/build/windows/cmake/fakeadb.exe}"
[ -f "$fake" ] || { echo "windows-window-check: no fake adb.exe at $fake (build it: scripts/build-windows.sh --tests)" >&2; exit 1; }
cp "$fake" "$work/bin/adb.exe"
export WINEPATH="Z:$work/bin"
# Make the prefix before timing anything (the first start takes about half a minute), then let its Wine
# server end: Wine's desktop process, once started without a display, would keep later windows off Xvfb.
wineserver -k 2>/dev/null || true
"$root/scripts/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1
wineserver -w

export exe shots root
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash -euo pipefail -c '
    cd "$0"
    # Waits up to 60 s for a visible window of exactly this title; prints its id.
    await_window() {
        local id
        for _ in $(seq 1 600); do
            id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)" && [ -n "$id" ] &&
                { echo "$id"; return 0; }
            sleep 0.1
        done
        return 1
    }
    shoot() {
        [ -n "$shots" ] || return 0
        mkdir -p "$shots"
        sleep 2 # let it paint
        import -window "$1" "$shots/$2"
        echo "windows-window-check: saved $shots/$2"
    }
    end_program() {
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    }

    "$root/scripts/wine-run.sh" "$exe" >/dev/null 2>>"$0/../wine.log" & pid=$!
    if ! id="$(await_window "^Tarvex \| v2\.7$")"; then
        echo "windows-window-check: no window titled \"Tarvex | v2.7\" within 60 s" >&2; end_program $pid; exit 1
    fi
    echo "windows-window-check: \"Tarvex | v2.7\" mapped"
    for _ in $(seq 1 100); do [ -s config.json ] && break; sleep 0.1; done
    shoot "$id" windows-newgui.png
    end_program $pid
    [ -s config.json ] || { echo "windows-window-check: no config.json written" >&2; exit 1; }
    # Every line ends in CR LF: as many CR LF pairs as line feeds, and no CR elsewhere.
    crlf="$(grep -c $'"'"'\r$'"'"' config.json || true)"
    lf="$(tr -cd "\n" <config.json | wc -c)"
    cr="$(tr -cd "\r" <config.json | wc -c)"
    if [ "$lf" -eq 0 ] || [ "$crlf" -ne "$lf" ] || [ "$cr" -ne "$lf" ]; then
        echo "windows-window-check: config.json does not end its lines in CR LF ($lf LF, $cr CR):" >&2
        od -c config.json | head -n 20 >&2
        exit 1
    fi
    echo "windows-window-check: config.json written with CR LF ($lf lines)"

    # The same file, switched to the classic front-end (and no Discord presence).
    sed -i "s/\"new-gui\": true/\"new-gui\": false/; s/\"discord-rpc\": true/\"discord-rpc\": false/" config.json
    "$root/scripts/wine-run.sh" "$exe" >/dev/null 2>>"$0/../wine.log" & pid=$!
    if ! id="$(await_window "^Tarvex$")"; then
        echo "windows-window-check: no window titled \"Tarvex\" within 60 s" >&2; end_program $pid; exit 1
    fi
    # A box of the same title (adb missing) would be smaller: the main window is 720 wide, 420 high below its menu bar.
    size="$(xwininfo -id "$id" | awk "/Width:/ {w=\$2} /Height:/ {h=\$2} END {print w \"x\" h}")"
    if [ "${size%x*}" != 720 ] || [ "${size#*x}" -lt 420 ]; then
        echo "windows-window-check: the window titled \"Tarvex\" is $size, not the classic main window" >&2
        shoot "$id" windows-classic-unexpected.png; end_program $pid; exit 1
    fi
    echo "windows-window-check: \"Tarvex\" mapped, $size with its menu bar"
    shoot "$id" windows-classic.png
    end_program $pid
' "$work/cwd"
