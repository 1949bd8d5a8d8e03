#!/usr/bin/env bash
# tools/wine-installer-test.sh SETUP.exe STAGE INSTALLER.nsi MAKENSIS [MAKENSIS ARGS...]
# The installer as a user meets it, under Wine with a new prefix and an Xvfb
# screen of its own: it refuses Windows 7 and 8.1 before writing anything; its
# first page is Persian, with no choice of language before it; it installs
# without questions into %LOCALAPPDATA%\Programs\Gozidar with the Start-menu
# entry «گزیدار» and an uninstall entry that names publisher, version, size and
# folder; the program starts and a name typed in Persian on the login page
# becomes a user row; installing while it runs fails with the old files kept,
# while a copy of the program running from another folder (the zip unpacked)
# does not stop it; an installer with a new introduction text replaces the one
# as delivered and keeps one the voter changed, and installing again keeps the
# user; uninstalling removes the program and its shortcuts and leaves DB\.
# Nothing reaches the real home folder. STAGE is the Windows folder the setup
# was made from; with it and makensis the test makes the newer installer.
set -euo pipefail
setup=$(realpath "$1")
stage=$(realpath "$2")
nsi=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$setup" ] || { echo "no installer $setup: build the target packages" >&2; exit 1; }
. "$here/wine-prefix.sh"

work=$(mktemp -d)
touch "$work/start"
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
# shown CLASS SECONDS: waits for a visible window of CLASS. Asked again and
# again rather than with --sync, which ends on the X error of a window that
# went while it was looked at (the splash, a dialog).
shown() {
    local end=$((SECONDS + $2))
    until xdotool search --onlyvisible --class "$1" >/dev/null 2>&1; do
        [ $SECONDS -lt $end ] || return 1
        sleep 0.5
    done
}
copy_wine_prefix "$work/prefix"
for link in "$work"/prefix/drive_c/users/*/*; do
    [ ! -L "$link" ] || fail "the prefix's $(basename "$link") leads out of it, to $(readlink "$link")"
done
export WINEPREFIX=$work/prefix WINEDEBUG=-all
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

echo "== Windows 7 and 8.1 refused"
for version in win7 win81; do
    wine winecfg -v $version
    wineserver -w
    status=0
    wine "$setup" /S || status=$?
    wineserver -w
    [ "$status" = 4 ] || fail "on $version the installer ended with $status, not 4"
    [ ! -e "$dir" ] || fail "on $version the installer wrote $dir"
    ! wine reg query 'HKCU\Software\Gozidar' >/dev/null 2>&1 || fail "on $version the installer wrote the registry"
done
wine winecfg -v win10
wineserver -w

echo "== the first page, in Persian"
wine "$setup" &
shown setup.exe 60 || fail "no installer window"
sleep 2
titles=$(for id in $(xdotool search --onlyvisible --class setup.exe); do xdotool getwindowname "$id"; done)
[ "$titles" = "گزیدار $(basename "$setup" | cut -d- -f2)" ] || fail "the installer's first windows are «$titles»"
wineserver -k
wineserver -w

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
[ -f "$users/Desktop/گزیدار.lnk" ] || fail "no desktop shortcut «گزیدار»"
[ ! -e "$dir/.staged" ] || fail "the build's marker .staged was installed"
hex <"$dir/gozidar.exe" | grep -q "$(printf 'نرم افزار گزیدار' | iconv -t UTF-16LE | hex)" ||
    fail "gozidar.exe has no Persian description"

echo "== start, type a name"
(cd "$dir" && exec wine gozidar.exe) &
shown gozidar.exe 120 ||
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
[ "$status" = 3 ] || fail "installing over a running copy ended with $status, not 3"
[ "$(stat -c %Y "$dir/Qt6Core.dll")" = "$(date -d 2001-01-01 +%s)" ] || fail "files were replaced under a running copy"
xdotool search --onlyvisible --class gozidar.exe >/dev/null || fail "the running copy went away"
wineserver -k
wineserver -w

echo "== a copy running from another folder"
cp -a "$stage" "$work/elsewhere"
(cd "$work/elsewhere" && exec wine gozidar.exe) &
shown gozidar.exe 120 ||
    fail "no window of the copy in another folder"
status=0
wine "$setup" /S || status=$?
[ "$status" = 0 ] || fail "a copy running from another folder made the installer end with $status"
xdotool search --onlyvisible --class gozidar.exe >/dev/null || fail "the copy in another folder went away"
wineserver -k
wineserver -w

echo "== a new introduction text replaces the one as delivered"
cp -a "$stage" "$work/stage-new"
printf '{\\rtf1 the new delivered text}' >"$work/stage-new/DB/text.data"
"$@" -DSTAGE="$work/stage-new" -DOUTFILE="$work/setup-new.exe" "$nsi" >/dev/null ||
    fail "makensis did not make the installer with a new text"
wine "$work/setup-new.exe" /S
wineserver -w
grep -q "the new delivered text" "$dir/DB/text.data" || fail "a newer installer kept the introduction text as delivered"

echo "== a changed introduction text is kept"
printf '{\\rtf1 the voter\x27s own}' >"$dir/DB/text.data"
wine "$setup" /S
wineserver -w
[ "$(row)" = 1 ] || fail "installing again lost the user"
grep -q "the voter's own" "$dir/DB/text.data" || fail "installing again replaced the voter's introduction text"

echo "== uninstall"
wine "$dir/Uninstall.exe" /S
wineserver -w
[ ! -e "$dir/gozidar.exe" ] || fail "gozidar.exe is left after uninstalling"
[ ! -e "$dir/Qt6Core.dll" ] || fail "Qt is left after uninstalling"
[ "$(row)" = 1 ] || fail "uninstalling did not leave the database"
[ ! -e "$users/Desktop/گزیدار.lnk" ] || fail "the desktop shortcut is left after uninstalling"
[ ! -e "$users"AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/گزیدار.lnk ] ||
    fail "the Start-menu entry is left after uninstalling"
[ -z "$(ls -A "$dir" | grep -vx DB)" ] || fail "uninstalling left $(ls -A "$dir" | grep -vx DB | tr '\n' ' ')"

echo "== nothing in the real home folder"
made=$(find "$HOME" -maxdepth 1 -newer "$work/start" -name '*.lnk'
       find "$HOME/Desktop" "$HOME/Documents" "$HOME/.local/share/applications" "$HOME/.local/share/mime" \
            "$HOME/.local/share/icons" "$HOME/.local/share/desktop-directories" "$HOME/.config/menus" \
            ! -type d -newer "$work/start" 2>/dev/null || true)
[ -z "$made" ] || fail "written into the home folder: $made"
echo "== passed"
