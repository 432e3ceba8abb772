#!/usr/bin/env bash
# Checks that a folder of the Windows program needs no DLL from outside itself but Windows' own: every
# DLL that the .exe and .dll files in it import (found recursively, plugins included) is either in the
# folder's top level, where Windows looks first, or named in scripts/windows-system-dlls.txt.
#   scripts/check-windows-dlls.sh <folder>
set -euo pipefail
folder="${1:?usage: check-windows-dlls.sh <folder>}"
here="$(cd "$(dirname "$0")" && pwd)"
objdump="${OBJDUMP:-x86_64-w64-mingw32-objdump}"

lower() { tr '[:upper:]' '[:lower:]'; }
system_dlls="$(grep -v '^#' "$here/windows-system-dlls.txt" | sed '/^$/d' | lower)"
beside="$(find "$folder" -maxdepth 1 -iname '*.dll' -printf '%f\n' | lower)"

failed=0
checked=0
while IFS= read -r -d '' binary; do
    checked=$((checked + 1))
    while IFS= read -r dll; do
        name="$(printf '%s' "$dll" | lower)"
        if grep -qxF "$name" <<<"$beside"; then continue; fi
        if grep -qxF "$name" <<<"$system_dlls"; then continue; fi
        # The API sets (api-ms-win-*, ext-ms-win-*) are part of every Windows.
        case "$name" in api-ms-win-* | ext-ms-win-*) continue ;; esac
        echo "check-windows-dlls: ${binary#"$folder"/} needs $dll, which is neither in the folder nor Windows' own" >&2
        failed=1
    done < <("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)

[ "$checked" -gt 0 ] || { echo "check-windows-dlls: no .exe or .dll in $folder" >&2; exit 1; }
[ "$failed" -eq 0 ] || exit 1
echo "check-windows-dlls: $checked files need only DLLs of the folder and of Windows"
