#!/usr/bin/env bash
# Installs, from Debian's packages and only when missing, what the named groups need. Safe to run again.
#   scripts/setup.sh [group ...]    (default: run)
#     run      build and run Tarvex: compiler, CMake, Qt 6, nlohmann-json, qrcodegen, minizip and zlib, the Japanese
#              fonts, Qt's own Japanese translations, Debian's adb and fastboot, and their udev rules (a phone on USB is
#              usable by the users of the group plugdev)
#     package  run, plus what `cpack -G DEB` uses: dpkg-dev (dpkg-shlibdeps, the library dependencies of the
#              .deb) and file (which CPack asks which files are programs)
#     test     package, plus what the test suites use (Xvfb, xdotool, ImageMagick, Python, desktop-file-utils,
#              zbar-tools, the XCB headers of the drag source)
#     bench    test, plus the X11 headers of the benchmark's probe tools and valgrind (callgrind)
set -euo pipefail

packages=()
add_group() {
    case "$1" in
        run)
            packages+=(
                cmake g++ make
                qt6-base-dev qt6-base-dev-tools libgl-dev nlohmann-json3-dev libqrcodegencpp-dev
                libminizip-dev zlib1g-dev
                fonts-noto-cjk fonts-noto-core qt6-translations-l10n
                adb fastboot android-sdk-platform-tools-common
            ) ;;
        package)
            add_group run
            packages+=(dpkg-dev file) ;;
        test)
            add_group package
            packages+=(
                xvfb xauth xdotool x11-utils imagemagick
                python3 desktop-file-utils zbar-tools libxcb1-dev
            ) ;;
        bench)
            add_group test
            packages+=(libx11-dev libxtst-dev valgrind) ;;
        *)
            echo "setup: unknown group \"$1\" (known: run, package, test, bench)" >&2
            exit 2 ;;
    esac
}
[ $# -eq 0 ] && set -- run
for group in "$@"; do
    add_group "$group"
done

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        [[ " ${missing[*]} " == *" $package "* ]] || missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# A fresh system (a new container, a bootstrapped root) has no package lists yet: fetch them first.
if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
    echo "setup: no package lists yet, fetching them"
    $sudo apt-get update
fi
echo "setup: installing ${missing[*]}"
# Lists that are merely stale name files the mirror no longer has: refresh them once and try again.
if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
