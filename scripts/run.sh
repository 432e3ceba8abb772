#!/usr/bin/env bash
# Sets up, builds and launches Tarvex. It runs in the current working directory, where it keeps
# config.json and logs/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTARVEX_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/release" --target tarvex -j"$(nproc)"
exec "$root/build/release/src/tarvex"
