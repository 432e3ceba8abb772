#!/usr/bin/env bash
# Instructions from exec to the first painted frame, counted by callgrind (repeatable, unlike times): the
# one-label window (minimal --text), the same label in Noto Sans CJK JP alone with font merging off (cjklabel,
# the reference: the floor for a window that shows Japanese), and both front-ends of Tarvex. Each program
# runs under valgrind until its first QWidgetRepaintManager::flush() has returned (callgrind dumps the
# counts there) and is then ended. Runs inside xvfb-run (see run.sh); prints one JSON line per program.
# Usage: callgrind.sh ROOT WORKDIR   (WORKDIR holds bin/ with the fake adb and fastboot)
# TARVEX_BENCH_PROGRAM names another tarvex to count (default: the Release build of build/bench).
set -euo pipefail
root="$1"; work="$2"
minimal="$root/build/bench-tools/minimal"
cjklabel="$root/build/bench-tools/cjklabel"
tarvex="${TARVEX_BENCH_PROGRAM:-$root/build/bench/src/tarvex}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

# Runs "$@" under callgrind in the current directory until the first frame's dump appears.
first_frame() { # name command...
    local name="$1"; shift
    valgrind --tool=callgrind --dump-after='QWidgetRepaintManager::flush()' \
        --callgrind-out-file="$out/$name" "$@" 2>"$out/$name.log" &
    local pid=$! i
    for i in $(seq 1 1200); do
        [ -s "$out/$name.1" ] && break
        sleep 0.1
    done
    sleep 0.5 # the dump is written whole before the next instruction runs; let the file be closed
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -s "$out/$name.1" ] || { echo "callgrind.sh: no first frame from $name" >&2; cat "$out/$name.log" >&2; exit 1; }
    python3 "$root/bench/callgrindcount.py" "$name" "$out/$name.1"
}

settings() { # new-gui value
    printf '{\n    "Settings": {\n        "update-bypass": false,\n        "save-log": false,\n        "discord-rpc": false,\n        "new-gui": %s\n    },\n    "version": 2.7\n}' "$1"
}

for front in new classic; do
    rm -rf "$work/cg-$front"; mkdir -p "$work/cg-$front"
done
settings true >"$work/cg-new/config.json"
settings false >"$work/cg-classic/config.json"
(cd "$work/cg-new" && first_frame minimal_text "$minimal" --text)
(cd "$work/cg-new" && first_frame cjklabel "$cjklabel")
(cd "$work/cg-new" && PATH="$work/bin:$PATH" first_frame tarvex "$tarvex")
(cd "$work/cg-classic" && PATH="$work/bin:$PATH" first_frame tarvex_classic "$tarvex")
