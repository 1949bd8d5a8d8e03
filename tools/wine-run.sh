#!/usr/bin/env bash
# Runs a program of the Windows build under Wine: the build's own tools (makedb)
# and the tests. The cross-built Qt and the MinGW runtime are found through
# WINEPATH; the Wine prefix lives in the cache folder, made on first use.
set -euo pipefail
cache=${GOZIDAR_CACHE:-/var/cache/gozidar}
qt=$cache/qt-6.4.2-mingw-dw
export WINEPREFIX=${WINEPREFIX:-$cache/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
export WINEPATH="Z:${qt//\//\\}\\bin;Z:${runtime//\//\\};Z:\\usr\\x86_64-w64-mingw32\\lib"
export QT_PLUGIN_PATH="Z:$qt/plugins"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Made once; concurrent first users wait for the one making it.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1; wineserver -w; }
    flock -u 9
fi
exec wine "$@"
