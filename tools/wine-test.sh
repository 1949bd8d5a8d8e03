#!/usr/bin/env bash
# tools/wine-test.sh TEST.exe [ARGS...]: one QtTest program of the Windows build
# under Wine, on an Xvfb screen of its own, so that tests run side by side do
# not take each other's window focus. Its report goes to a file, shown when it
# ends: under Wine the test's standard output does not reach a pipe.
set -uo pipefail
work=$(mktemp -d)
xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$work/display")
"$(dirname "$0")/wine-run.sh" "$@" -o "Z:${work//\//\\}\\log.txt,txt"
status=$?
cat "$work/log.txt"
exit $status
