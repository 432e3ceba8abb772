#!/usr/bin/env bash
# Sets up, builds and runs every test suite: once in a normal build (warnings as errors), once in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run; then, when a Qt for Windows
# is at hand, the Windows build with its suites under Wine and its window check.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh" test
jobs="$(nproc)"

configure_build_test() {
    local dir="$1"; shift
    cmake -S "$root" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
    (cd "$dir" && ctest --output-on-failure -j"$jobs")
}

echo "== normal build =="
configure_build_test "$root/build/ci" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_WERROR=ON

echo "== sanitizer build =="
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
configure_build_test "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DTARVEX_WERROR=ON -DTARVEX_SANITIZE=ON -DTARVEX_X11_TESTS=OFF


# The Windows program, cross-built with MinGW-w64 and run under Wine, whenever a Qt for Windows is at hand.
if ! "$root/scripts/build-windows.sh" --find-qt >/dev/null 2>&1; then
    echo "== Windows: SKIPPED =="
    echo "No Qt for Windows at hand (set TARVEX_QT_WINDOWS, put it at ../shared/qt6-mingw, or run"
    echo "scripts/build-windows.sh once to build it into its cache): the Windows build, its Wine suites and its"
    echo "window check did not run."
    exit 0
fi
echo "== Windows build (MinGW-w64) =="
"$root/scripts/build-windows.sh" --tests
echo "== Windows: suites under Wine =="
# One at a time: the fake Discord server's named pipes are one name space for the whole Wine session. A suite
# that fails is run once more (Wine starts processes slowly and unevenly).
(cd "$root/build/windows/cmake" &&
    ctest --output-on-failure -j1 --repeat until-pass:2 -L 'unit|process|ipc|gui')
echo "== Windows: the unzipped program's windows under Wine and Xvfb =="
"$root/scripts/windows-window-check.sh" "$root/build/windows/tarvex-2.7-windows-x64.zip"
