#!/usr/bin/env bash
# tools/wine-test.sh TEST.exe [ARGS...]: one QtTest program of the Windows build
# under Wine, with a Wine prefix and an Xvfb screen of its own, so that tests
# run side by side do not take each other's window focus (Wine keeps one
# foreground window per prefix). The prefix is a copy of the cached one. The
# report goes to a file, shown when the test ends: under Wine the test's
# standard output does not reach a pipe.
set -uo pipefail
here=$(dirname "$0")
. "$here/wine-prefix.sh"
work=$(mktemp -d)
xvfb=
finish() {
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
copy_wine_prefix "$work/prefix"
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
WINEPREFIX=$work/prefix "$here/wine-run.sh" "$@" -o "Z:${work//\//\\}\\log.txt,txt"
status=$?
if [ -f "$work/log.txt" ]; then
    cat "$work/log.txt"
else
    echo "$1 wrote no report under Wine (exit status $status)" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit $status
