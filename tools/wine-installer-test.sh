#!/usr/bin/env bash
# tools/wine-installer-test.sh gozidar-VERSION-setup.exe
# The installer as a user meets it, under Wine with a new prefix and an Xvfb
# screen of its own: it installs without questions into
# %LOCALAPPDATA%\Programs\Gozidar with the Start-menu entry «گزیدار» and an
# uninstall entry that names publisher, version, size and folder; the program
# starts and a name typed in Persian on the login page becomes a user row;
# installing while it runs fails with the old files kept; installing again
# keeps that user and an introduction text the voter changed; uninstalling
# removes the program and leaves DB\.
set -euo pipefail
setup=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$setup" ] || { echo "no installer $setup: build the target packages" >&2; exit 1; }
. "$here/wine-prefix.sh"

work=$(mktemp -d)
xvfb=
finish() {
    set +e
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -n "${GOZIDAR_FAILURE_SHOT:-}" ] && import -window root "$GOZIDAR_FAILURE_SHOT" 2>/dev/null
    exit 1
}
copy_wine_prefix "$work/prefix"
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH QT_PLUGIN_PATH
Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

users=$WINEPREFIX/drive_c/users/$(id -un)/
dir=$(echo "$users"AppData/Local/Programs/Gozidar)
db=$dir/DB/gozidar.db
# The login page stores the name with the Arabic yeh.
name_typed="مریم" name_stored="مريم"
row() { sqlite3 "$db" "SELECT COUNT(*) FROM Users WHERE Name = '$name_stored'"; }

echo "== install"
wine "$setup" /S
wineserver -w
[ -f "$dir/gozidar.exe" ] || fail "no gozidar.exe in $dir"
[ -f "$db" ] || fail "no database in $dir/DB"
ls "$users"AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/گزیدار.lnk >/dev/null ||
    fail "no Start-menu entry «گزیدار»"
[ "$(sqlite3 "$db" 'SELECT COUNT(*) FROM Users')" = 0 ] || fail "the delivered database has users"
entry=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Gozidar' 2>/dev/null | tr -d '\r')
for field in "Publisher REG_SZ Gozidar" "DisplayVersion REG_SZ $(basename "$setup" | cut -d- -f2)" \
             "InstallLocation REG_SZ $(winepath -w "$dir")" "DisplayIcon REG_SZ $(winepath -w "$dir")\\gozidar.exe"; do
    echo "$entry" | sed 's/^ *//; s/    / /g' | grep -qxF "$field" || fail "the uninstall entry lacks «$field»: $entry"
done
size=$(echo "$entry" | sed -n 's/^ *EstimatedSize *REG_DWORD *//p')
[ $((size)) -gt 10000 ] || fail "the uninstall entry's size is $size KB"
hex() { od -An -tx1 -v | tr -d ' \n'; }
hex <"$dir/gozidar.exe" | grep -q "$(printf 'نرم افزار گزیدار' | iconv -t UTF-16LE | hex)" ||
    fail "gozidar.exe has no Persian description"

echo "== start, type a name"
(cd "$dir" && exec wine gozidar.exe) &
timeout 120 xdotool search --sync --onlyvisible --class gozidar.exe >/dev/null ||
    fail "no window of gozidar.exe"
# Persian letters are typed through the Iranian keyboard, chosen once the
# program runs; the splash goes after half a second.
sleep 2
setxkbmap -layout ir
for attempt in 1 2 3; do
    xdotool type --delay 60 "$name_typed"
    xdotool key Return
    for _ in $(seq 40); do [ "$(row)" = 1 ] && break 2; sleep 0.5; done
    xdotool key ctrl+a BackSpace
done
[ "$(row)" = 1 ] || fail "no user row for the typed name"
[ -n "${GOZIDAR_SCREENSHOT:-}" ] && { sleep 1; import -window root "$GOZIDAR_SCREENSHOT"; }
setxkbmap -layout us

echo "== install while the program runs"
touch -d '2001-01-01' "$dir/Qt6Core.dll"
status=0
wine "$setup" /S || status=$?
[ "$status" -ne 0 ] || fail "installing over a running copy said it succeeded"
[ "$(stat -c %Y "$dir/Qt6Core.dll")" = "$(date -d 2001-01-01 +%s)" ] || fail "files were replaced under a running copy"
xdotool search --onlyvisible --class gozidar.exe >/dev/null || fail "the running copy went away"
wineserver -k
wineserver -w

echo "== a changed introduction text"
printf '{\\rtf1 the voter\x27s own}' >"$dir/DB/text.data"

echo "== install again"
wine "$setup" /S
wineserver -w
[ "$(row)" = 1 ] || fail "installing again lost the user"
grep -q "the voter's own" "$dir/DB/text.data" || fail "installing again replaced the voter's introduction text"

echo "== uninstall"
wine "$dir/Uninstall.exe" /S "_?=$(winepath -w "$dir")"
wineserver -w
[ ! -e "$dir/gozidar.exe" ] || fail "gozidar.exe is left after uninstalling"
[ ! -e "$dir/Qt6Core.dll" ] || fail "Qt is left after uninstalling"
[ "$(row)" = 1 ] || fail "uninstalling did not leave the database"
echo "== passed"
