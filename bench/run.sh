#!/usr/bin/env bash
# Benchmark of the new front-end against a minimal Qt window (an empty 300x500 QWidget of the same colour),
# measured side by side in one Xvfb session, then the instructions of both front-ends to their first frame
# under callgrind (bench/callgrind.sh). Prints medians of RUNS runs and the ratios, and writes bench/RESULTS.md;
# then the app list against a plain QListWidget (bench/applist.sh) adds its section.
# Usage: bench/run.sh [RUNS]   (default 10)
#        bench/run.sh --instructions   only the instruction counts (callgrind.sh), printed, RESULTS.md untouched
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10}"
instructions=""
[ "$runs" = --instructions ] && { instructions=1; runs=1; }
"$root/scripts/setup.sh" bench
cmake -S "$root" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DTARVEX_X11_TESTS=OFF -DTARVEX_BENCH=ON >/dev/null
cmake --build "$root/build/bench" -j"$(nproc)" --target tarvex fakeadb
cmake -S "$root/bench" -B "$root/build/bench-tools" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/bench-tools" -j"$(nproc)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
if [ -n "$instructions" ]; then
    mkdir -p "$out/bin" "$out/tools" "$out/runtime"
    chmod 700 "$out/runtime"
    ln -s "$root/build/bench/tests/fakeadb" "$out/bin/adb"
    ln -s "$root/build/bench/tests/fakeadb" "$out/bin/fastboot"
    FAKE_TOOLS_DIR="$out/tools" XDG_RUNTIME_DIR="$out/runtime" xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
        "$root/bench/callgrind.sh" "$root" "$out" >"$out/results.jsonl"
    python3 "$root/bench/report.py" "$out/results.jsonl" 0 "$(nproc)"
    exit 0
fi
xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" \
    "$root/bench/measure.sh" "$root" "$runs" "$out/results.jsonl"
python3 "$root/bench/report.py" "$out/results.jsonl" "$runs" "$(nproc)" | tee "$root/bench/RESULTS.md"
# The app list with 700 apps against a plain QListWidget: its section of RESULTS.md.
"$root/bench/applist.sh" "$runs"
