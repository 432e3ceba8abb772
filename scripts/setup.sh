#!/usr/bin/env bash
# Installs, from Debian's packages and only when missing, everything Tarvex needs to build, run and test,
# and Debian's adb and fastboot themselves. Safe to run again.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev nlohmann-json3-dev
    fonts-noto-cjk fonts-noto-core
    xvfb xauth xdotool x11-utils imagemagick
    adb fastboot
    python3
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${missing[*]}"
# The package lists of a fresh machine may be stale or empty: refresh them once when an install fails.
if ! $sudo apt-get install -y --no-install-recommends "${missing[@]}"; then
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
