#!/usr/bin/env bash
# The Windows program's real window, under Wine and Xvfb, run from the unzipped package:
#   0. the zip holds the read-me "はじめにお読みください.txt": its name stored as UTF-8, UTF-8 with a BOM, CR LF only;
#   1. in an empty folder it maps "Tarvex | v2.7" and writes config.json with CR LF line ends only; with the fake adb
#      as platform-tools\adb.exe beside tarvex.exe and no adb on Wine's PATH, it connects through the connect panel
#      and presses the home key (the fake records both);
#   2. with adb moved to a folder of its own, that folder is chosen in the settings ("adbの場所": the folder dialog
#      is given its path), kept in tarvex.ini, and the same connect and key run with that adb;
#   3. with config.json set to the classic front-end it maps its 720x420 main window "Tarvex" (the classic start runs
#      "adb version" first: only the folder kept in step 2 holds adb).
#   scripts/windows-window-check.sh <zip> [folder for screenshots]
# With a screenshot folder, each window is saved there as windows-newgui.png and windows-classic.png.
# TARVEX_FAKE_ADB_EXE names the fake adb.exe (default: the one scripts/build-windows.sh --tests built).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# ---- The steps in the windows, run under xvfb-run (the script calls itself with --in-xvfb) ----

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
# Waits up to 30 s until no visible window has this title.
await_gone() {
    for _ in $(seq 1 300); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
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
start_program() {
    "$root/scripts/wine-run.sh" "$exe" >/dev/null 2>>"$work/wine.log" &
    pid=$!
}
end_program() {
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
fail() {
    echo "windows-window-check: $*" >&2
    tail -n 20 "$work/wine.log" >&2 2>/dev/null || true
    [ -z "${main:-}" ] || shoot "$main" windows-failure.png || true
    end_program
    exit 1
}
# A left click at (x, y) inside the window.
click() {
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.2
    xdotool click 1
    sleep 0.3
}
# The centre of a dark window's button whose top edge is at y (every button starts at x=0).
row() { echo "150 $(($1 + 15))"; }
# Answers the message box titled "Tarvex" that must open now with Return.
dismiss_box() {
    local box
    box="$(await_window "^Tarvex$")" || fail "no box after $1"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    sleep 0.3
    xdotool key --clearmodifiers Return
    await_gone "^Tarvex$" || fail "the box after $1 stays open"
}
# The fake's records so far, one command line a line ("adb connect 192.168.0.5:5555").
records() {
    [ -f "$work/fake/record.jsonl" ] || return 0
    python3 -c 'import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    record = json.loads(line)
    print(" ".join([record["program"]] + record["args"]))' "$work/fake/record.jsonl"
}
# Waits up to 30 s until the records end with this line.
await_record() {
    for _ in $(seq 1 300); do
        [ "$(records | tail -n 1)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the fake adb did not run \"$1\" (it ran: $(records | tr '\n' '|'))"
}
# Connects through the connect panel and presses the home key, from the main window and back to it.
connect_and_home() {
    click "$main" $(row 37)            # Androidに接続
    click "$main" 200 16               # the address entry
    xdotool type --delay 50 "192.168.0.5:5555"
    click "$main" $(row 47)            # 接続
    dismiss_box "接続"
    await_record "adb devices"
    click "$main" $(row 156)           # 戻る
    click "$main" $(row 146)           # ナビゲーションボタン
    click "$main" $(row 37)            # ホームボタン
    await_record "adb -s 192.168.0.5:5555 shell input keyevent 3"
    click "$main" $(row 146)           # 戻る
    echo "windows-window-check: connected and pressed the home key with $1"
}

in_xvfb() {
    cd "$work/cwd"
    # 1. adb beside the program.
    start_program
    main="$(await_window "^Tarvex \| v2\.7$")" || fail "no window titled \"Tarvex | v2.7\" within 60 s"
    echo "windows-window-check: \"Tarvex | v2.7\" mapped"
    for _ in $(seq 1 100); do [ -s config.json ] && break; sleep 0.1; done
    shoot "$main" windows-newgui.png
    [ -s config.json ] || fail "no config.json written"
    # Every line ends in CR LF: as many CR LF pairs as line feeds, and no CR elsewhere.
    local crlf lf cr
    crlf="$(grep -c $'\r$' config.json || true)"
    lf="$(tr -cd "\n" <config.json | wc -c)"
    cr="$(tr -cd "\r" <config.json | wc -c)"
    if [ "$lf" -eq 0 ] || [ "$crlf" -ne "$lf" ] || [ "$cr" -ne "$lf" ]; then
        od -c config.json | head -n 20 >&2
        fail "config.json does not end its lines in CR LF ($lf LF, $cr CR)"
    fi
    echo "windows-window-check: config.json written with CR LF ($lf lines)"
    local config
    config="$(cat config.json)"
    connect_and_home "platform-tools\\adb.exe beside tarvex.exe"
    end_program

    # 2. adb in a folder of its own, chosen in the settings.
    mv "$(dirname "$exe")/platform-tools/adb.exe" "$work/tools/adb.exe"
    start_program
    main="$(await_window "^Tarvex \| v2\.7$")" || fail "no window titled \"Tarvex | v2.7\" at the second start"
    click "$main" $(row 220)           # 設定
    click "$main" $(row 247)           # adbの場所
    # Windows titles the dialog as asked; Wine's own folder dialog keeps its title "フォルダーの選択".
    local dialog titles="^(adbのフォルダーを選択|フォルダーの選択)$"
    dialog="$(await_window "$titles")" || fail "no folder dialog \"adbのフォルダーを選択\""
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    sleep 1
    xdotool type --delay 50 "Z:$(printf '%s' "$work/tools" | tr / '\\')"
    xdotool key --clearmodifiers Return
    sleep 1
    # The dialog may first open the folder typed: then Return chooses it.
    if xdotool search --onlyvisible --name "$titles" >/dev/null 2>&1; then
        xdotool key --clearmodifiers Return
    fi
    dismiss_box "adbの場所"
    grep -qi 'folder=.*tools' tarvex.ini || fail "tarvex.ini does not keep the chosen folder: $(cat tarvex.ini 2>/dev/null)"
    [ "$(cat config.json)" = "$config" ] || fail "config.json changed when the adb folder was chosen"
    click "$main" $(row 212)           # 戻る
    connect_and_home "the folder chosen in the settings"
    end_program

    # 3. The classic front-end (and no Discord presence), its adb check finding adb in the kept folder only.
    sed -i "s/\"new-gui\": true/\"new-gui\": false/; s/\"discord-rpc\": true/\"discord-rpc\": false/" config.json
    start_program
    main="$(await_window "^Tarvex$")" || fail "no window titled \"Tarvex\" within 60 s"
    # A box of the same title (adb missing) would be smaller: the main window is 720 wide, 420 high below its menu bar.
    local size
    size="$(xwininfo -id "$main" | awk "/Width:/ {w=\$2} /Height:/ {h=\$2} END {print w \"x\" h}")"
    if [ "${size%x*}" != 720 ] || [ "${size#*x}" -lt 420 ]; then
        shoot "$main" windows-classic-unexpected.png
        fail "the window titled \"Tarvex\" is $size, not the classic main window"
    fi
    echo "windows-window-check: \"Tarvex\" mapped, $size with its menu bar"
    shoot "$main" windows-classic.png
    end_program
}

if [ "${1:-}" = --in-xvfb ]; then
    in_xvfb
    exit 0
fi

# ---- Preparation, then the steps under xvfb-run ----

zip="$(realpath "${1:?usage: windows-window-check.sh <zip> [screenshot folder]}")"
shots="${2:+$(realpath -m "$2")}"
# A prefix of its own, so ending its programs never touches a Wine suite running beside it.
export WINEPREFIX="${TARVEX_WINDOW_CHECK_PREFIX:-$root/build/windows/wineprefix-window}"

python3 - "$zip" <<'PY'
import sys
import zipfile

name = "tarvex-2.7-windows-x64/はじめにお読みください.txt"
archive = zipfile.ZipFile(sys.argv[1])
if name not in archive.namelist():
    sys.exit(f"windows-window-check: no {name} in the zip")
info = archive.getinfo(name)
data = archive.read(name)
body = data[3:]
lines = body.count(b"\r\n")
problems = [what for what, bad in [
    ("its name is not stored as UTF-8", not info.flag_bits & 0x800),
    ("it does not start with a UTF-8 BOM", not data.startswith(b"\xef\xbb\xbf")),
    ("its lines do not all end in CR LF", lines == 0 or body.count(b"\n") != lines or body.count(b"\r") != lines),
    ("it does not name platform-tools\\adb.exe", b"platform-tools\\adb.exe" not in body),
] if bad]
body.decode("utf-8")
if problems:
    sys.exit("windows-window-check: the read-me: " + "; ".join(problems))
print(f"windows-window-check: the read-me is in the zip: {lines} lines, UTF-8 with a BOM, CR LF")
PY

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
mkdir "$work/cwd" "$work/fake" "$work/tools" "$(dirname "$exe")/platform-tools"
fake="${TARVEX_FAKE_ADB_EXE:-$root/build/windows/cmake/fakeadb.exe}"
[ -f "$fake" ] || { echo "windows-window-check: no fake adb.exe at $fake (build it: scripts/build-windows.sh --tests)" >&2; exit 1; }
# adb only beside the program, where a user unzips Platform-Tools: nothing on Wine's PATH.
cp "$fake" "$(dirname "$exe")/platform-tools/adb.exe"
unset WINEPATH
# The fake records each run and answers "adb devices" with the phone and "adb version" with its version.
export FAKE_TOOLS_DIR="Z:$work/fake"
cat >"$work/fake/scenario.json" <<'JSON'
{"rules": [
  {"program": "adb", "args": ["devices"], "stdout": "List of devices attached\n192.168.0.5:5555\tdevice\n\n"},
  {"program": "adb", "args": ["version"], "stdout": "Android Debug Bridge version 1.0.41\r\nVersion 35.0.2-12147458\r\n"}
]}
JSON
# Make the prefix before timing anything (the first start takes about half a minute), then let its Wine
# server end: Wine's desktop process, once started without a display, would keep later windows off Xvfb.
wineserver -k 2>/dev/null || true
"$root/scripts/wine-run.sh" cmd /c exit 0 >/dev/null 2>&1
wineserver -w

export exe shots work
xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash "$0" --in-xvfb
