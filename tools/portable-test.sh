#!/usr/bin/env bash
# tools/portable-test.sh [build-folder]   (through ./gozidar.sh test-portable; needs root)
# The installed Linux folder on a bare desktop: a minimal Debian root (made
# once with debootstrap into the cache folder) holding only the packages of an
# X session (packaging/session-packages.txt, what the .deb depends on) and no
# Persian font. The folder is installed into a copy of it and started there on
# an Xvfb screen; a typed name must become a user row, and the login page must
# look as it does on this machine, so drawn with the program's own fonts. Then
# the .deb is installed there by dpkg and started by a voter from its menu
# entry: his data go to his own folder, the system's stays as delivered.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
cache=${GOZIDAR_CACHE:-/var/cache/gozidar}
bare=$cache/bare-root

mapfile -t session <packaging/session-packages.txt
# Made again when the list changes.
if [ "$(cat "$bare/.complete" 2>/dev/null)" != "${session[*]}" ]; then
    echo "== a bare Debian root with an X session's libraries (once)"
    rm -rf "$bare.tmp"
    suite=$(awk '/^Suites:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    debootstrap --variant=minbase --include="$(IFS=,; echo "${session[*]}")" "$suite" "$bare.tmp" \
        "$mirror" >/dev/null
    rm -rf "$bare.tmp"/var/cache/apt/archives/*.deb "$bare.tmp"/var/lib/apt/lists/*
    rm -rf "$bare" && mv "$bare.tmp" "$bare" && echo "${session[*]}" >"$bare/.complete"
fi
if find "$bare/usr/share/fonts" -iname '*arab*' | grep -q .; then
    echo "the bare root has a Persian font" >&2; exit 1
fi

cmake --build "$build" --target gozidar delivered_install_db >/dev/null
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/gozidar_*_amd64.deb)
work=$(mktemp -d)
root=$work/root
xvfb= app=
mounted=()
finish() {
    set +e
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" 2>/dev/null || true; done
    rm -rf --one-file-system "$work"
}
trap finish EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cp -a "$bare" "$root"
cmake --install "$build" --prefix "$root/opt/gozidar" >/dev/null
cmake --install "$build" --prefix "$work/host" >/dev/null
# The X sockets' folder is made by the first X server; on a machine that has run none yet it is not there.
mkdir -p /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix
for m in proc dev tmp/.X11-unix; do
    mkdir -p "$root/$m"
    case $m in proc) mount -t proc proc "$root/proc" ;; *) mount --bind "/$m" "$root/$m" ;; esac
    mounted+=("$root/$m")
done

Xvfb -displayfd 4 -screen 0 800x610x24 -nolisten tcp 4>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$work/display")

# user_row DB NAME: waits up to 20 s for the user NAME in the database DB.
user_row() {
    for _ in $(seq 40); do
        [ "$(sqlite3 "$1" "SELECT COUNT(*) FROM Users WHERE Name = '$2'" 2>/dev/null)" = 1 ] && return 0
        sleep 0.5
    done
    return 1
}

# The login page: shown once the window is up and the splash is gone.
login_page() {
    timeout 60 xdotool search --sync --onlyvisible --class gozidar >/dev/null ||
        { cat "$work/log" 2>/dev/null; fail "no window"; }
    sleep 2
    import -window root "$1"
}

echo "== the folder on this machine"
env -i DISPLAY="$DISPLAY" HOME=/root "$work/host/gozidar" >/dev/null 2>&1 &
app=$!
login_page "$work/here.png"
kill "$app"; wait "$app" 2>/dev/null || true; app=

echo "== the folder in the bare root"
chroot "$root" /usr/bin/env -i DISPLAY="$DISPLAY" HOME=/root /opt/gozidar/gozidar >"$work/log" 2>&1 &
app=$!
login_page "$work/bare.png"
xdotool type --delay 40 "Sara"
xdotool key Return
user_row "$root/opt/gozidar/DB/gozidar.db" Sara || { cat "$work/log"; fail "no user row for the typed name"; }
# The same pixels but for the text cursor's blink.
differ=$(compare -metric AE -fuzz 10% "$work/here.png" "$work/bare.png" /dev/null 2>&1 || true)
[ "${differ%% *}" -lt 400 ] 2>/dev/null ||
    fail "the login page differs from this machine's in $differ pixels: not the program's fonts"
echo "== the folder in the bare root: $(du -sh "$root/opt/gozidar" | cut -f1), login pages differ in $differ pixels"
kill "$app"; wait "$app" 2>/dev/null || true; app=

echo "== the .deb in the bare root, started by a voter from the menu"
rm -rf "$root/opt/gozidar"
cp "$deb" "$root/tmp.deb"
chroot "$root" dpkg -i /tmp.deb >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
rm "$root/tmp.deb"
# Looked at from inside: the menu's links point into /opt/gozidar.
in_root() { chroot "$root" "$@"; }
entry=/usr/share/applications/gozidar.desktop
in_root test -f $entry || fail "no menu entry in /usr/share/applications"
icon=$(in_root sed -n 's/^Icon=//p' $entry)
in_root test -f "$icon" || fail "the menu entry's icon $icon is not there"
in_root test -f /usr/share/icons/hicolor/scalable/apps/gozidar.svg || fail "no icon in the icon theme"
# Started from the menu with no file: the launcher drops the file's field code.
exec_line=$(in_root sed -n 's/^Exec=//p' $entry | tr -d '"' | sed 's/ %[fFuU]$//')
chroot "$root" useradd -m -u 4242 voter
chroot --userspec=4242:4242 "$root" /usr/bin/env -i DISPLAY="$DISPLAY" HOME=/home/voter \
    $exec_line >"$work/log" 2>&1 &
app=$!
timeout 60 xdotool search --sync --onlyvisible --class gozidar >/dev/null || { cat "$work/log"; fail "no window"; }
sleep 2
# His first start says, once, that his data lives in his own folder.
xdotool key Return
sleep 2
xdotool type --delay 40 "Nima"
xdotool key Return
user_row "$root/home/voter/.local/share/gozidar/DB/gozidar.db" Nima ||
    { cat "$work/log"; fail "no user row in the voter's own database"; }
[ "$(sqlite3 "$root/opt/gozidar/DB/gozidar.db" "SELECT COUNT(*) FROM Users")" = 0 ] ||
    fail "the delivered database under /opt was written"
echo "== passed: the folder and the .deb ($(du -h "$deb" | cut -f1)) started in the bare root"
