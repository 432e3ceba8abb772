#!/usr/bin/env bash
# Draws resources/app.ico: a phone outline in the panel colours on the dark background. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
convert -size 64x64 xc:none \
    -fill '#141414' -draw 'roundrectangle 2,2 61,61 12,12' \
    -fill '#46ff00' -draw 'roundrectangle 14,10 49,53 6,6' \
    -fill '#141414' -draw 'rectangle 18,16 45,44' \
    -fill '#ff009b' -draw 'circle 31,48 33,48' \
    -define icon:auto-resize=64,48,32,16 resources/app.ico
