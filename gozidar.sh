#!/usr/bin/env bash
# ./gozidar.sh run            installs what is missing, builds, and starts the program
# ./gozidar.sh test           installs what is missing, builds, and runs every test headless
# ./gozidar.sh test-sanitize  the same tests built with AddressSanitizer and
#                             UndefinedBehaviorSanitizer in build-sanitize; any report fails
# ./gozidar.sh test-portable  the installed folder started in a bare Debian root (root only)
# ./gozidar.sh election DIR [OUT]  checks an election's folder and writes its file
#                             (DIR's name + .gozidar by default; see README, "Election files")
# ./gozidar.sh windows        cross-builds for Windows in build-windows: the program folder
#                             as gozidar-VERSION-windows.zip and gozidar-VERSION-setup.exe
# ./gozidar.sh test-windows   the same build, and its tests under Wine on an Xvfb screen
# ./gozidar.sh web            builds the program for a browser: the site in build-web/site
# ./gozidar.sh serve-web      the same, served on 127.0.0.1 (port $GOZIDAR_PORT, 8035)
# ./gozidar.sh test-web       the same, and its test in Debian's Chromium
# The Windows and browser builds need a Qt cross-built once into $GOZIDAR_CACHE
# (/var/cache/gozidar).
set -euo pipefail
caller=$PWD # where an election's folder and file are named from
cd "$(dirname "$0")"

mode=${1:-run}
case "$mode" in
run | test | test-sanitize | test-portable | election) ;;
windows | test-windows) exec tools/windows.sh "$mode" ;;
web | serve-web | test-web) exec tools/web.sh "$mode" ;;
*) echo "usage: $0 run|test|test-sanitize|test-portable|windows|test-windows|web|serve-web|test-web|election DIR [OUT]" >&2
   exit 2 ;;
esac

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n
          libgl1-mesa-dev fonts-noto-core fonts-dejavu-core libsqlite3-dev)
[ "$mode" != run ] && [ "$mode" != election ] && packages+=(xvfb xauth clang libclang-rt-14-dev sqlite3 poppler-utils
                                 mupdf-tools python3-pdfminer libreoffice-writer-nogui
                                 python3-gi gir1.2-poppler-0.18)
# The PDF readers of the browsers run on Node.js: Debian's, unless one with its npm is there.
[ "$mode" != run ] && [ "$mode" != election ] && ! { command -v node && command -v npm; } >/dev/null &&
    packages+=(nodejs npm)
[ "$mode" = test-portable ] && packages+=(debootstrap xdotool imagemagick dpkg-dev)
. tools/packages.sh
install_missing "${packages[@]}"

build=${BUILD_DIR:-build}
sanitize=OFF
if [ "$mode" = test-sanitize ]; then
    build=${BUILD_DIR:-build-sanitize}
    sanitize=ON
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGOZIDAR_SANITIZE=$sanitize \
    ${CMAKE_ARGS:-}

case "$mode" in
election)
    # Only the command; the folder and the file are named from where it was started.
    cmake --build "$build" -j "$(nproc)" --target election >/dev/null
    tool=$(realpath "$build/tools/election/election")
    cd "$caller"
    exec "$tool" "${@:2}" ;;
run)
    # Only the program and its DB folder, not the tests.
    cmake --build "$build" -j "$(nproc)" --target gozidar delivered_db
    exec "$build/gozidar" ;;
test)
    cmake --build "$build" -j "$(nproc)"
    # The readers of Firefox and Chrome the report is read back with (tests/pdfreaders).
    [ -d tests/pdfreaders/node_modules ] || (cd tests/pdfreaders && npm ci --no-audit --no-fund)
    # Short runs of the fuzzers of what comes from outside first (the RTF text, pictures,
    # election files; libFuzzer needs clang), then every test.
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DGOZIDAR_FUZZ=ON >/dev/null
    cmake --build build-fuzz --target fuzz_rtf fuzz_portrait fuzz_election
    ctest --test-dir build-fuzz --output-on-failure -R '^fuzz_(rtf|portrait|election)_short$'
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)" ;;
test-portable)
    cmake --build "$build" -j "$(nproc)"
    exec tools/portable-test.sh "$build" ;;
test-sanitize)
    cmake --build "$build" -j "$(nproc)"
    # Every report ends the test program with an error; leaks are reported at exit.
    # Full stacks on malloc, so that the suppressions can name the frames of Qt.
    export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:fast_unwind_on_malloc=0"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)" ;;
esac
