#!/usr/bin/env bash
# The push benchmark: a 200 MB push through the program against plain `adb push`, side by side in one run
# (bench/push.py), its table written into bench/RESULTS.md. Fails when the program takes more than 1.03 times as long.
#   bench/push.sh [RUNS]   (default 5)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
"$root/scripts/setup.sh" bench
cmake -S "$root" -B "$root/build/bench" -DCMAKE_BUILD_TYPE=Release -DTARVEX_X11_TESTS=OFF >/dev/null
cmake --build "$root/build/bench" -j"$(nproc)" --target pushbench
python3 "$root/bench/push.py" "$root/build/bench/tools/pushbench" "$runs" "$root/bench/RESULTS.md"
