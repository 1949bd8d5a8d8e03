#!/usr/bin/env bash
# Builds, once, what the Windows build links against: SQLite from Debian's
# sqlite3 source as a static library, and Qt's base modules from Debian's
# qt6-base source, cross-compiled with MinGW-w64. Both go into the cache
# folder ($GOZIDAR_CACHE, /var/cache/gozidar by default); a later run finds
# them there and does nothing. The host's Qt tools (moc, rcc, uic) are used.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cache=${GOZIDAR_CACHE:-/var/cache/gozidar}
qt=$cache/qt-6.4.2-mingw-dw
sqlite=$cache/sqlite-mingw
jobs=${GOZIDAR_QT_JOBS:-10}
[ -f "$qt/.complete" ] && exit 0

mkdir -p "$cache/src"
cd "$cache/src"
[ -d qt6-base-6.4.2+dfsg ] || apt-get source -qq qt6-base
[ -d sqlite3-3.40.1 ] || apt-get source -qq sqlite3

if [ ! -f "$sqlite/lib/libsqlite3.a" ]; then
    echo "== SQLite for Windows"
    rm -rf "$cache/sqlite-build" && mkdir -p "$cache/sqlite-build" && cd "$cache/sqlite-build"
    # The amalgamation is made by the host's tools, then compiled for Windows.
    ../src/sqlite3-3.40.1/configure >/dev/null
    make -s sqlite3.c >/dev/null
    x86_64-w64-mingw32-gcc-posix -O2 -c sqlite3.c -o sqlite3.o \
        -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_UNLOCK_NOTIFY \
        -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE
    mkdir -p "$sqlite/lib" "$sqlite/include"
    x86_64-w64-mingw32-ar rcs "$sqlite/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h sqlite3ext.h "$sqlite/include/"
    cd "$cache" && rm -rf "$cache/sqlite-build"
fi

echo "== Qt 6.4.2 for Windows (some minutes, once)"
cp "$here/cmake/mingw-w64.cmake" "$cache/mingw-w64.cmake"
build=$qt.build
rm -rf "$build" "$qt" && mkdir -p "$build" && cd "$build"
../src/qt6-base-6.4.2+dfsg/configure -prefix "$qt" -release -opensource -confirm-license \
    -xplatform win32-g++ -qt-host-path /usr -nomake examples -nomake tests \
    -no-zstd -no-dbus -no-icu -no-openssl -no-feature-tabletevent \
    -feature-direct2d -feature-directwrite -no-feature-vulkan \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype -system-sqlite \
    -no-feature-sql-odbc -no-feature-sql-psql -no-feature-sql-mysql \
    -- -DCMAKE_TOOLCHAIN_FILE="$cache/mingw-w64.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DSQLite3_INCLUDE_DIR="$sqlite/include" -DSQLite3_LIBRARY="$sqlite/lib/libsqlite3.a" \
    >"$qt.configure.log" 2>&1 || { tail -40 "$qt.configure.log"; exit 1; }
cmake --build . --parallel "$jobs" >"$qt.build.log" 2>&1 || { tail -60 "$qt.build.log"; exit 1; }
cmake --install . >/dev/null
cd "$cache" && rm -rf "$build"
touch "$qt/.complete"
echo "== Qt for Windows in $qt"
