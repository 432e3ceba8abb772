#!/usr/bin/env bash
# Cross-builds the Windows program on Debian and packs build/windows/tarvex-2.7-windows-x64.zip.
#
#   scripts/build-windows.sh              set up, build tarvex.exe (Release), make the zip, check its DLLs
#   scripts/build-windows.sh --tests      the same, and build every test suite too (for scripts/test-windows.sh)
#   scripts/build-windows.sh --find-qt    print the Qt for Windows that would be used, or fail; builds nothing
#   scripts/build-windows.sh --setup      only install the packages and the Japanese locale
#
# Qt for Windows (Qt 6.4.2, MinGW-w64, shared) is taken from the first of:
#   1. $TARVEX_QT_WINDOWS, when set (it must then hold Qt);
#   2. ../shared/qt6-mingw beside the clone (a prepared copy);
#   3. the cache, $TARVEX_QT_WINDOWS_CACHE or else build/qt6-mingw-cache inside the clone;
#   4. else it is built from Debian's qt6-base source package into that cache (about 40 minutes on 2 cores).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/windows"
build="$out/cmake"
cache="${TARVEX_QT_WINDOWS_CACHE:-$root/build/qt6-mingw-cache}"
version="2.7"
package="tarvex-$version-windows-x64"
readme="はじめにお読みください.txt"
triplet=x86_64-w64-mingw32
jobs="$(nproc)"

log() { echo "build-windows: $*"; }
die() { echo "build-windows: $*" >&2; exit 1; }

packages=(
    cmake ninja-build ccache g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    qt6-base-dev qt6-base-dev-tools qt6-translations-l10n nlohmann-json3-dev
    wine wine64 locales xvfb xauth xdotool x11-utils imagemagick fonts-noto-cjk
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! as_root apt-get install -y --no-install-recommends "${missing[@]}"; then
        as_root apt-get update
        as_root apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# Wine's ANSI code page follows LANG: ja_JP.UTF-8 gives code page 932, which the Wine suites rely on.
ensure_japanese_locale() {
    locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' && return 0
    log "generating the locale ja_JP.UTF-8"
    if grep -q '^# *ja_JP.UTF-8 UTF-8' /etc/locale.gen; then
        as_root sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen
    elif ! grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen; then
        echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    fi
    as_root locale-gen
}

setup() {
    install_packages "${packages[@]}"
    ensure_japanese_locale
}

is_qt_prefix() {
    [ -f "$1/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$1/bin/Qt6Core.dll" ]
}

# Prints the Qt for Windows at hand, or fails.
find_qt() {
    if [ -n "${TARVEX_QT_WINDOWS:-}" ]; then
        is_qt_prefix "$TARVEX_QT_WINDOWS" || die "TARVEX_QT_WINDOWS=$TARVEX_QT_WINDOWS holds no Qt for Windows"
        (cd "$TARVEX_QT_WINDOWS" && pwd)
        return 0
    fi
    local candidate
    for candidate in "$root/../shared/qt6-mingw" "$cache/prefix"; do
        if is_qt_prefix "$candidate"; then
            (cd "$candidate" && pwd)
            return 0
        fi
    done
    return 1
}

# The source package needs a deb-src entry for the machine's own Debian archive.
ensure_deb_src() {
    if grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
        return 0
    fi
    log "adding a deb-src entry for Debian bookworm"
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
        as_root tee /etc/apt/sources.list.d/tarvex-deb-src.sources >/dev/null
    as_root apt-get update
}

# Unpacks Debian's qt6-base source (the version of the machine's qt6-base-dev, so the host tools match)
# and configures it as the prepared copy was configured.
configure_qt_source() {
    local work="$cache/work"
    local qtversion
    qtversion="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
    mkdir -p "$work"
    if [ ! -d "$work/qtbase-everywhere-src-6.4.2" ]; then
        ensure_deb_src
        (cd "$work" && apt-get source --download-only "qt6-base=$qtversion")
        log "unpacking $(ls "$work"/qt6-base_*.orig.tar.xz)"
        tar -C "$work" -xJf "$work"/qt6-base_*.orig.tar.xz
        # Qt 6.4.2's Windows platform plugin does not compile with OpenGL off while dynamicgl stays on.
        sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
            "$work/qtbase-everywhere-src-6.4.2/src/plugins/platforms/windows/qwindowswindow.cpp"
    fi
    cmake -S "$work/qtbase-everywhere-src-6.4.2" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$cache/prefix" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DFEATURE_sql=OFF -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_network=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
        -DFEATURE_tabletevent=OFF
}

build_qt() {
    log "no Qt for Windows at hand: building it from Debian's qt6-base source into $cache (about 40 minutes)"
    configure_qt_source
    cmake --build "$cache/work/build" --parallel "$jobs"
    cmake --install "$cache/work/build"
    "$triplet-strip" --strip-unneeded "$cache/prefix"/bin/*.dll "$cache/prefix"/plugins/*/*.dll
    rm -rf "$cache/work"
}

# The QR code library (Nayuki's qrcodegen, from Debian's source package qr-code-generator) cross-built once into
# the build folder as a static library, so the zip needs no DLL for it.
qrcodegen="$out/qrcodegen"

# Prints the upstream tarball of Debian's qr-code-generator fetched into the folder, or nothing. Only that file is
# needed (apt checks it against the source index); the Debian part may be missing on a mirror.
fetch_qrcodegen_source() {
    (cd "$1" && apt-get source --download-only qr-code-generator >&2) || true
    ls "$1"/qr-code-generator_*.orig.tar.* 2>/dev/null | head -n 1
}

build_qrcodegen() {
    [ -f "$qrcodegen/lib/libqrcodegencpp.a" ] && [ -f "$qrcodegen/include/qrcodegen/qrcodegen.hpp" ] && return 0
    local work="$out/qrcodegen-src" source
    rm -rf "$work"
    mkdir -p "$work"
    ensure_deb_src
    # Stale source lists name files the archive no longer has: refresh them once and try again.
    local tarball
    tarball="$(fetch_qrcodegen_source "$work")"
    if [ -z "$tarball" ]; then
        as_root apt-get update
        tarball="$(fetch_qrcodegen_source "$work")"
    fi
    [ -n "$tarball" ] || die "could not fetch Debian's qr-code-generator source"
    tar -C "$work" -xf "$tarball"
    source="$(find "$work" -path '*/cpp/qrcodegen.cpp' | head -n 1)"
    [ -n "$source" ] || die "no cpp/qrcodegen.cpp in Debian's qr-code-generator source"
    log "cross-building $source"
    mkdir -p "$qrcodegen/lib" "$qrcodegen/include/qrcodegen"
    "$triplet-g++-posix" -std=c++17 -O2 -c "$source" -o "$work/qrcodegen.o"
    "$triplet-ar" rcs "$qrcodegen/lib/libqrcodegencpp.a" "$work/qrcodegen.o"
    cp "$(dirname "$source")/qrcodegen.hpp" "$qrcodegen/include/qrcodegen/"
    rm -rf "$work"
}

# zlib and minizip (Debian's source packages zlib and minizip), which read app bundles, cross-built once into the
# build folder as static libraries, as qrcodegen is: the zip needs no DLL for them.
ziplibs="$out/ziplibs"

# Prints the upstream tarball of Debian's source package $2 fetched into the folder $1, or nothing; as for
# qrcodegen, only that file is needed.
fetch_upstream_source() {
    (cd "$1" && apt-get source --download-only "$2" >&2) || true
    ls "$1"/"$2"_*.orig.tar.* 2>/dev/null | head -n 1
}

# Compiles the C files named in $3... of the folder $2 into the static library $1, with the include folders of
# CFLAGS.
cross_archive() {
    local library="$1" folder="$2" objects=() file
    shift 2
    for file in "$@"; do
        "$triplet-gcc-posix" -O2 $CFLAGS -c "$folder/$file" -o "$folder/${file%.c}.o"
        objects+=("$folder/${file%.c}.o")
    done
    "$triplet-ar" rcs "$library" "${objects[@]}"
}

build_ziplibs() {
    [ -f "$ziplibs/lib/libz.a" ] && [ -f "$ziplibs/lib/libminizip.a" ] && [ -f "$ziplibs/include/minizip/unzip.h" ] &&
        return 0
    local work="$out/ziplibs-src" package tarball zlib minizip
    rm -rf "$work"
    mkdir -p "$work"
    ensure_deb_src
    for package in zlib minizip; do
        tarball="$(fetch_upstream_source "$work" "$package")"
        if [ -z "$tarball" ]; then
            as_root apt-get update
            tarball="$(fetch_upstream_source "$work" "$package")"
        fi
        [ -n "$tarball" ] || die "could not fetch Debian's $package source"
        mkdir -p "$work/$package"
        tar -C "$work/$package" -xf "$tarball"
    done
    zlib="$(dirname "$(find "$work/zlib" -name zlib.h -not -path '*/contrib/*' | head -n 1)")"
    minizip="$(dirname "$(find "$work/minizip" -name unzip.c | head -n 1)")"
    [ -f "$zlib/inflate.c" ] && [ -f "$minizip/ioapi.c" ] || die "no zlib or minizip sources in Debian's packages"
    log "cross-building zlib from $zlib and minizip from $minizip"
    mkdir -p "$ziplibs/lib" "$ziplibs/include/minizip"
    CFLAGS="-I$zlib" cross_archive "$ziplibs/lib/libz.a" "$zlib" adler32.c crc32.c deflate.c infback.c inffast.c \
        inflate.c inftrees.c trees.c zutil.c compress.c uncompr.c
    CFLAGS="-I$zlib -I$minizip" cross_archive "$ziplibs/lib/libminizip.a" "$minizip" ioapi.c unzip.c
    cp "$zlib/zlib.h" "$zlib/zconf.h" "$ziplibs/include/"
    cp "$minizip/unzip.h" "$minizip/ioapi.h" "$minizip/crypt.h" "$ziplibs/include/minizip/"
    rm -rf "$work"
}

configure_build() {
    local qt="$1" tests="$2"
    # Only nlohmann/ from the machine's headers: /usr/include itself would shadow MinGW's C headers.
    mkdir -p "$out/nlohmann-include"
    ln -sfn /usr/include/nlohmann "$out/nlohmann-include/nlohmann"
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
        -DQT_HOST_PATH=/usr -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_BUILD_TYPE=Release \
        -DTARVEX_WERROR=ON -DTARVEX_BUILD_TESTS="$tests" \
        -DTARVEX_NLOHMANN_INCLUDE_DIR="$out/nlohmann-include" \
        -DQRCODEGEN_INCLUDE_DIR="$qrcodegen/include" -DQRCODEGEN_LIBRARY="$qrcodegen/lib/libqrcodegencpp.a" \
        -DMINIZIP_INCLUDE_DIR="$ziplibs/include" -DMINIZIP_LIBRARY="$ziplibs/lib/libminizip.a" \
        -DZLIB_INCLUDE_DIR="$ziplibs/include" -DZLIB_LIBRARY="$ziplibs/lib/libz.a" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine-suite.sh" -DTARVEX_X11_TESTS=OFF \
        "${launcher[@]}" >/dev/null
}

# The folder a user unzips: the program, its icon, Qt's DLLs, the plugins it loads, the MinGW runtime,
# Qt's Japanese translation and the read-me (UTF-8 with a BOM and CR LF line ends, as Windows' Notepad reads best).
stage() {
    local qt="$1" dir="$out/$package"
    rm -rf "$dir"
    mkdir -p "$dir/platforms" "$dir/styles" "$dir/imageformats"
    cp "$build/tarvex.exe" "$root/resources/app.ico" "$dir/"
    "$triplet-strip" --strip-unneeded "$dir/tarvex.exe"
    cp "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" "$dir/"
    cp "$qt/plugins/platforms/qwindows.dll" "$dir/platforms/"
    cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dir/styles/"
    # The window icon is app.ico: without the ICO reader Qt draws no icon.
    cp "$qt/plugins/imageformats/qico.dll" "$dir/imageformats/"
    local runtime
    for runtime in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
        cp "$(mingw_runtime "$runtime")" "$dir/"
        "$triplet-strip" --strip-unneeded "$dir/$runtime"
    done
    cp /usr/share/qt6/translations/qtbase_ja.qm "$dir/"
    { printf '\xef\xbb\xbf'; sed 's/$/\r/' "$root/resources/windows-readme.txt"; } >"$dir/$readme"
    "$root/scripts/check-windows-dlls.sh" "$dir"
}

mingw_runtime() {
    local found
    found="$("$triplet-g++-posix" -print-file-name="$1")"
    [ -f "$found" ] || found="/usr/$triplet/lib/$1"
    [ -f "$found" ] || die "MinGW runtime $1 not found"
    echo "$found"
}

pack() {
    rm -f "$out/$package.zip"
    # In a UTF-8 locale the read-me's Japanese name goes in as UTF-8 with the zip's UTF-8 flag, which Windows
    # reads; in the C locale it could not be packed at all.
    (cd "$out" && LC_ALL=C.UTF-8 cmake -E tar cf "$package.zip" --format=zip "$package")
    log "made $out/$package.zip ($(du -k "$out/$package.zip" | cut -f1) KiB)"
}

main() {
    local tests=OFF
    case "${1:-}" in
        --find-qt) find_qt; return ;;
        --setup) setup; return ;;
        --tests) tests=ON ;;
        "") ;;
        *) die "unknown option $1" ;;
    esac
    setup
    local qt
    if ! qt="$(find_qt)"; then
        build_qt
        qt="$(find_qt)" || die "the Qt build left no Qt for Windows in $cache/prefix"
    fi
    log "Qt for Windows: $qt"
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
    export CCACHE_DIR="${CCACHE_DIR:-$out/ccache}" # inside the clone unless the caller keeps one elsewhere
    build_qrcodegen
    build_ziplibs
    configure_build "$qt" "$tests"
    if [ "$tests" = ON ]; then
        cmake --build "$build" -j"$jobs"
    else
        cmake --build "$build" -j"$jobs" --target tarvex
    fi
    stage "$qt"
    pack
}

main "$@"
