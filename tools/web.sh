#!/usr/bin/env bash
# tools/web.sh web|serve-web|test-web (through ./gozidar.sh)
# Builds the program for a browser into build-web/site/ with a Qt for
# WebAssembly built once from Debian's source into the cache folder
# (tools/web-qt.sh). serve-web serves the site on 127.0.0.1 ($GOZIDAR_PORT,
# 8035 by default); test-web drives it in Debian's Chromium (tests/web/).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=$1
build=${BUILD_DIR:-build-web}

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n
          libsqlite3-dev emscripten dpkg-dev)
[ "$mode" = test-web ] && packages+=(chromium poppler-utils)
. tools/packages.sh
. tools/web-env.sh
lists_changed=0
[ -f "$web_qt/.complete" ] || add_source_entries
install_missing "${packages[@]}"
tools/web-qt.sh

# The delivered database is made by makedb built for this machine.
cmake -S . -B "$build/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build/host" --target makedb >/dev/null
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$web_qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DGOZIDAR_HOST_MAKEDB="$(realpath "$build/host/makedb")" \
    -DSQLite3_INCLUDE_DIR="$web_sqlite/include" -DSQLite3_LIBRARY="$web_sqlite/lib/libsqlite3.a" \
    ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "${GOZIDAR_JOBS:-$(nproc)}"
ls -l "$build/site" "$build/site/DB"

case "$mode" in
serve-web) exec node tests/web/serve.js "$build/site" "${GOZIDAR_PORT:-8035}" ;;
test-web)
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
    exec node tests/web/test.js "$build/site" ;;
esac
