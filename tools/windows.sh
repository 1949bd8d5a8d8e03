#!/usr/bin/env bash
# tools/windows.sh windows|test-windows (through ./gozidar.sh)
# Cross-builds the program for 64-bit Windows in build-windows with MinGW-w64
# and a Qt built once from Debian's source into the cache folder, then makes
# gozidar-VERSION-windows.zip and gozidar-VERSION-setup.exe there.
# test-windows runs the tests under Wine (tools/wine-test.sh) and the installer
# test (tools/wine-installer-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=$1
export GOZIDAR_CACHE=${GOZIDAR_CACHE:-/var/cache/gozidar}
qt=$GOZIDAR_CACHE/qt-6.4.2-mingw-dw
build=${BUILD_DIR:-build-windows}

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n
          fonts-noto-core g++-mingw-w64-x86-64-posix wine wine64 nsis dpkg-dev tcl xvfb xauth
          xdotool x11-xkb-utils sqlite3 imagemagick)
. tools/packages.sh
lists_changed=0
[ -f "$qt/.complete" ] || add_source_entries
install_missing "${packages[@]}"

tools/windows-qt.sh

# A build folder made against another cache's Qt is configured anew.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_PREFIX_PATH:UNINITIALIZED=$qt" "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/tools/wine-run.sh" \
    -DSQLite3_INCLUDE_DIR="$GOZIDAR_CACHE/sqlite-mingw/include" \
    -DSQLite3_LIBRARY="$GOZIDAR_CACHE/sqlite-mingw/lib/libsqlite3.a" ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "${GOZIDAR_JOBS:-$(nproc)}"
cmake --build "$build" --target packages
ls -l "$build"/gozidar-*-windows.zip "$build"/gozidar-*-setup.exe

[ "$mode" = test-windows ] || exit 0
# Every test under Wine with a Wine prefix and an Xvfb screen of its own.
ctest --test-dir "$build" --output-on-failure -j "${GOZIDAR_JOBS:-6}"
