#!/usr/bin/env bash
# Runs a Windows program under Wine the way the Wine suites need it: a private prefix in the build folder
# (made once) with Japanese faces in its Fonts folder, no Wine debug output, and a Japanese locale so the ANSI
# code page is 932.
#   scripts/wine-run.sh <program.exe> [arguments...]
# WINEPREFIX, when set, names another prefix. Wine ignores the Unix PATH: WINEPATH prepends to the Windows one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$root/build/windows/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win64
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
# No window of Wine's own (crash dialogs, Mono and Gecko installers) may wait for a click.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}"
wine="$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            echo "wine-run: making the Wine prefix $WINEPREFIX" >&2
            "$wine" wineboot -i >/dev/null 2>&1
            "$(dirname "$wine")/wineserver" -w 2>/dev/null || wineserver -w
        fi
    ) 9>"$WINEPREFIX.lock"
fi
# A Japanese Windows has Japanese faces in its Fonts folder; Debian's Wine brings none of its own. The prefix gets
# Noto Sans and Serif CJK (gothic and mincho) and Noto Sans, which the new front-end's labels ask for. Qt's
# offscreen platform, which the suites use, reads its fonts from that folder too (WINEQT_X arrives as QT_X).
fonts="$WINEPREFIX/drive_c/windows/Fonts"
for font in NotoSansCJK-Regular.ttc NotoSansCJK-Bold.ttc NotoSerifCJK-Regular.ttc NotoSerifCJK-Bold.ttc \
            NotoSans-Regular.ttf NotoSans-Bold.ttf; do
    [ -f "$fonts/$font" ] && continue
    for folder in /usr/share/fonts/opentype/noto /usr/share/fonts/truetype/noto; do
        if [ -f "$folder/$font" ]; then
            mkdir -p "$fonts"
            cp "$folder/$font" "$fonts/$font.part" && mv "$fonts/$font.part" "$fonts/$font"
            break
        fi
    done
done
export WINEQT_QPA_FONTDIR="${WINEQT_QPA_FONTDIR:-C:/windows/Fonts}"
exec "$wine" "$@"
