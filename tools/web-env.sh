# Sourced by tools/web-qt.sh and tools/web.sh: where the browser build's Qt and
# SQLite are kept, and the environment that Debian's emscripten and Qt's wasm
# scripts need.
export GOZIDAR_CACHE=${GOZIDAR_CACHE:-/var/cache/gozidar}
web_qt=$GOZIDAR_CACHE/qt-6.4.2-wasm
web_sqlite=$GOZIDAR_CACHE/sqlite-wasm
# Qt finds emscripten through an SDK folder: a one-line .emscripten naming the
# root, under which emcc and the cmake modules are Debian's own.
export EMSDK=$GOZIDAR_CACHE/emsdk-wasm
if [ ! -f "$EMSDK/.emscripten" ]; then
    mkdir -p "$EMSDK/emscripten"
    ln -sfn /usr/bin/emcc "$EMSDK/emscripten/emcc"
    ln -sfn /usr/share/emscripten/cmake "$EMSDK/emscripten/cmake"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/emscripten'" >"$EMSDK/.emscripten"
fi
# Emscripten's cmake module finds its compiler through EMSCRIPTEN; the
# JavaScript optimiser of an optimised link needs Debian's node modules (acorn).
export EMSCRIPTEN=/usr/share/emscripten
export NODE_PATH=/usr/share/nodejs
