#!/usr/bin/env bash
# Runs one cross-built test suite under Wine (scripts/wine-run.sh) and prints its log. Under Wine a QtTest
# program's standard output reaches a terminal but not a pipe, so CTest would see nothing: the suite writes
# its log to a file instead, printed afterwards. The exit status is the suite's.
#   scripts/wine-suite.sh <TestXxx.exe> [arguments...]
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
log="$(mktemp --suffix=.txt)"
trap 'rm -f "$log"' EXIT
"$here/wine-run.sh" "$@" -o "Z:$log,txt"
status=$?
cat "$log"
exit $status
