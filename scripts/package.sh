#!/usr/bin/env bash
# Makes the Debian package: installs what building and packaging need (setup group "package"), builds a
# Release in build/package and writes build/package/tarvex_2.7_amd64.deb; its path is the last line printed.
#   scripts/package.sh [cmake option ...]    e.g. -DTARVEX_PACKAGE_MAINTAINER="Name <mail>"
#                                            -DTARVEX_DISCORD_CLIENT_ID=... (see the README's Discord values)
#   scripts/package.sh --built DIR OUT       packages the tree already built in DIR into the folder OUT, with no
#                                            set-up and no build (the test DebPackage uses it)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# Writes the .deb of the build folder $1 into the folder $2, replacing an older one, and prints its path.
make_deb() {
    local build="$1" out="$2"
    mkdir -p "$out"
    out="$(cd "$out" && pwd)"
    rm -f "$out"/tarvex_*.deb
    (cd "$build" && cpack -G DEB -B "$out")
    local debs=("$out"/tarvex_*.deb)
    if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
        echo "package: cpack wrote no tarvex_*.deb into $out" >&2
        exit 1
    fi
    echo "package: ${debs[0]}"
}

if [ "${1:-}" = "--built" ]; then
    [ $# -eq 3 ] || { echo "usage: $0 --built BUILD_DIR OUT_DIR" >&2; exit 2; }
    make_deb "$2" "$3"
    exit 0
fi

"$root/scripts/setup.sh" package
build="$root/build/package"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARVEX_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
make_deb "$build" "$build"
