#!/usr/bin/env bash
# Builds, once, what the browser build links against: SQLite from Debian's
# sqlite3 source, and Qt's base modules from Debian's qt6-base source, both
# compiled to WebAssembly with Debian's emscripten (static, no threads). They
# go into the cache folder ($GOZIDAR_CACHE, /var/cache/gozidar by default),
# beside and apart from the Windows Qt; a later run finds them and does nothing.
# Prints nothing but its steps; sourcing tools/web-env.sh gives the same
# environment to the program's build.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/tools/web-env.sh"
jobs=${GOZIDAR_QT_JOBS:-6}
[ -f "$web_qt/.complete" ] && [ -f "$web_sqlite/lib/libsqlite3.a" ] && exit 0

mkdir -p "$GOZIDAR_CACHE/src"
cd "$GOZIDAR_CACHE/src"
[ -d qt6-base-6.4.2+dfsg ] || apt-get source -qq qt6-base
[ -d sqlite3-3.40.1 ] || apt-get source -qq sqlite3

if [ ! -f "$web_sqlite/lib/libsqlite3.a" ]; then
    echo "== SQLite for WebAssembly"
    work=$GOZIDAR_CACHE/sqlite-build-wasm
    rm -rf "$work" && mkdir -p "$work" && cd "$work"
    # The amalgamation is made by the host's tools, then compiled with emcc.
    ../src/sqlite3-3.40.1/configure >/dev/null
    make -s sqlite3.c >/dev/null
    emcc -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=0 -DSQLITE_ENABLE_COLUMN_METADATA \
        -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
    mkdir -p "$web_sqlite/lib" "$web_sqlite/include"
    emar rcs "$web_sqlite/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h sqlite3ext.h "$web_sqlite/include/"
    cd "$GOZIDAR_CACHE" && rm -rf "$work"
fi

[ -f "$web_qt/.complete" ] && exit 0
echo "== Qt 6.4.2 for WebAssembly (some minutes, once)"
work=$GOZIDAR_CACHE/qt-build-wasm
rm -rf "$work" "$web_qt" && mkdir -p "$work" && cd "$work"
# Link-time optimisation builds but the program dies at start: left off.
../src/qt6-base-6.4.2+dfsg/configure -prefix "$web_qt" -release -static -opensource -confirm-license \
    -platform wasm-emscripten -qt-host-path /usr -nomake examples -nomake tests \
    -no-feature-thread -no-dbus -no-icu -no-openssl -no-feature-sql \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype \
    -- -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    >"$GOZIDAR_CACHE/qt-wasm-configure.log" 2>&1 || { tail -40 "$GOZIDAR_CACHE/qt-wasm-configure.log"; exit 1; }
cmake --build . --parallel "$jobs" >"$GOZIDAR_CACHE/qt-wasm-build.log" 2>&1 || { tail -60 "$GOZIDAR_CACHE/qt-wasm-build.log"; exit 1; }
cmake --install . >/dev/null
cd "$GOZIDAR_CACHE" && rm -rf "$work"
touch "$web_qt/.complete"
echo "== Qt for WebAssembly in $web_qt"
