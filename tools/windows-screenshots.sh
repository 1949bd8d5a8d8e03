#!/usr/bin/env bash
# Screenshots of the Windows build under Wine into docs/screenshots/windows-*.png:
# the login page with a name typed in Persian, the main menu and the result page;
# then the installer's pages in Persian: its refusal of Windows 7, every page of
# an install, the page asking to close the running program at a second install,
# and the uninstaller's pages.
# Usage: tools/windows-screenshots.sh [build-windows]   (after ./gozidar.sh windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-windows}")
out=$PWD/docs/screenshots
. tools/wine-prefix.sh
work=$(mktemp -d)
xvfb=
finish() {
    set +e
    WINEPREFIX=$work/prefix wineserver -k 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT
copy_wine_prefix "$work/prefix"
cp -a "$build"/gozidar-*-windows/ "$work/Gozidar"
export WINEPREFIX=$work/prefix WINEDEBUG=-all
Xvfb -displayfd 4 -screen 0 800x610x24 -nolisten tcp 4>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
db=$work/Gozidar/DB/gozidar.db
shot_wait=0.6
. tools/screenshot-steps.sh
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.6; }

(cd "$work/Gozidar" && exec wine gozidar.exe) &
timeout 120 xdotool search --sync --onlyvisible --class gozidar.exe >/dev/null
sleep 2
setxkbmap -layout ir
xdotool type --delay 60 "مریم"
shot windows-login
xdotool key Return
setxkbmap -layout us
shot windows-main-menu 1
click 599 194                      # pre-step: the introduction
click 282 579                      # the criteria page
click 282 579                      # the candidate page
click 282 579                      # the weighting page
user=$(sql "SELECT UserId FROM Users")
weigh_and_score "$user"
click 13 579                       # back to the candidates, and on again to reload
click 282 579
click 282 579                      # the scoring page
criteria=$(sql "SELECT COUNT(*) FROM UserCriteria WHERE UserId = $user AND Show")
for ((i = 1; i < criteria; i++)); do xdotool mousemove 761 193 click 1; sleep 0.3; done
click 282 579                      # the result page
shot windows-result 1.5
wineserver -k
wineserver -w

# The installer, page by page: Enter takes the default button (Next, I agree, Install).
# Wine's own Tahoma has no Persian letters, which Windows' has: the dialogs'
# fonts are replaced by DejaVu Sans, which has both scripts.
for face in Tahoma "Microsoft Sans Serif" "MS Shell Dlg"; do
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "DejaVu Sans" /f >/dev/null 2>&1
done
wineserver -w
setup=$(ls "$build"/gozidar-*-setup.exe)
# shot NAME WAIT [CLASS]: the largest window of the installer (or of CLASS) shown.
shot() {
    sleep "$2"
    local id best=root area=0 w h
    for id in $(xdotool search --onlyvisible --class "${3:-setup.exe}"); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        w=$WIDTH h=$HEIGHT
        [ $((w * h)) -gt $area ] && { area=$((w * h)); best=$id; }
    done
    import -window "$best" "$out/$1.png"
    echo "  $1"
}
started() { timeout 60 xdotool search --sync --onlyvisible --class "$1" >/dev/null; }

wine winecfg -v win7
wineserver -w
wine "$setup" &
started setup.exe
shot windows-setup-0-old-windows 1
xdotool key Return
wineserver -w
wine winecfg -v win10
wineserver -w

# Enter takes the default button (Next, I agree, Install, Finish).
wine "$setup" &
started setup.exe
shot windows-setup-1-welcome 4
xdotool key Return
shot windows-setup-2-license 1.5
xdotool key Return
# The description of the item under the pointer; keys go to the window under
# it (no window manager).
page=$(xdotool search --onlyvisible --class setup.exe | tail -1)
xdotool mousemove --window "$page" 290 163
shot windows-setup-3-components 1.5
xdotool mousemove --window "$page" 60 30 key Return
shot windows-setup-5-folder 1.5
xdotool key Return                 # Install, then the last page
shot windows-setup-6-finish 6
xdotool key Return                 # Finish, and Gozidar starts
started gozidar.exe

# Installing again while it runs.
wine "$setup" &
sleep 2
started setup.exe
for _ in 1 2 3; do xdotool key Return; sleep 1.5; done
shot windows-setup-4-running 0.5
wineserver -k
wineserver -w

wine "$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Programs/Gozidar/Uninstall.exe" &
started un.exe
shot windows-setup-7-uninstall 2 un.exe
xdotool key Return
shot windows-setup-8-uninstalled 4 un.exe
xdotool key Return
wineserver -w
