#!/usr/bin/env bash
# The app list with 700 apps from the fake adb against a plain QListWidget of the same names (bench/applist/
# applist.cpp), side by side in one process under Xvfb; its table replaces the section "App list: 700 apps" of
# bench/RESULTS.md (added at the end when missing). Usage: bench/applist.sh [RUNS]   (default 15)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-15}"
"$root/scripts/setup.sh" bench
cmake -S "$root" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DTARVEX_X11_TESTS=OFF -DTARVEX_BENCH=ON >/dev/null
cmake --build "$root/build/bench" -j"$(nproc)" --target applistbench fakeadb
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/tools" "$work/cwd" "$work/run"
chmod 700 "$work/run"
ln -s "$root/build/bench/tests/fakeadb" "$work/bin/adb"
ln -s "$root/build/bench/tests/fakeadb" "$work/bin/fastboot"
printf '{\n    "Settings": {\n        "update-bypass": false,\n        "save-log": false,\n        "discord-rpc": false,\n        "new-gui": true\n    },\n    "version": 2.7\n}' >"$work/cwd/config.json"
table="$(cd "$work/cwd" && XDG_RUNTIME_DIR="$work/run" xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    env PATH="$work/bin:$PATH" FAKE_TOOLS_DIR="$work/tools" "$root/build/bench/bench/applist/applistbench" "$runs")"
echo "$table"
python3 - "$root/bench/RESULTS.md" "$table" "$(nproc)" <<'PY'
import datetime, re, sys
path, table, cores = sys.argv[1], sys.argv[2], sys.argv[3]
section = (f"<!-- applist -->\n## App list: 700 apps\n\n{datetime.date.today()} — {cores} cores, Xvfb, Release build "
           "(bench/applist.sh). The new front-end's app list (bench/applist/applist.cpp opens it through its buttons) "
           "against a plain QListWidget of the same 700 names in a 300×500 window, in one process, the two measured in "
           "turn. \"end of the last adb call\" is the time the fake adb stamps as its last run ends (four listings for "
           "Tarvex, one for the reference); \"painted\" is the turn of the event loop after the list's first paint with "
           "every row, once that frame has gone out; the key is one letter typed into an empty filter.\n\n"
           f"{table}\n<!-- /applist -->\n")
text = open(path, encoding="utf-8").read()
if "<!-- applist -->" in text:
    text = re.sub(r"<!-- applist -->.*<!-- /applist -->\n", lambda _: section, text, flags=re.S)
else:
    text = text.rstrip("\n") + "\n\n" + section
open(path, "w", encoding="utf-8").write(text)
PY
