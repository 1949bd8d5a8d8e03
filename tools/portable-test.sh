#!/usr/bin/env bash
# tools/portable-test.sh [build-folder]   (through ./gozidar.sh test-portable; needs root)
# The installed Linux folder on a bare desktop: a minimal Debian root (made
# once with debootstrap into the cache folder) holding only the libraries of an
# X session and no Persian font. The folder is installed into a copy of it and
# started there on an Xvfb screen; a typed name must become a user row, and
# the login page must look as it does on this machine, so drawn with the
# program's own fonts.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
cache=${GOZIDAR_CACHE:-/var/cache/gozidar}
bare=$cache/bare-root

session=(libx11-6 libx11-xcb1 libxcb1 libxext6 libxrender1 libxi6 libxfixes3 libgl1 libegl1
         libfontconfig1 libfreetype6 libharfbuzz0b libglib2.0-0 libdbus-1-3 libpng16-16 libsm6 libice6
         libxcb-randr0 libxcb-shm0 libxcb-render0 libxcb-shape0 libxcb-sync1 libxcb-xfixes0
         libxcb-xkb1 libxcb-glx0 libxcb-xinerama0 libxcb-xinput0 xkb-data fontconfig-config
         fonts-dejavu-core libgl1-mesa-dri)
if [ ! -f "$bare/.complete" ]; then
    echo "== a bare Debian root with an X session's libraries (once)"
    rm -rf "$bare.tmp"
    suite=$(awk '/^Suites:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    debootstrap --variant=minbase --include="$(IFS=,; echo "${session[*]}")" "$suite" "$bare.tmp" \
        http://deb.debian.org/debian >/dev/null
    rm -rf "$bare" && mv "$bare.tmp" "$bare" && touch "$bare/.complete"
fi
if find "$bare/usr/share/fonts" -iname '*arab*' | grep -q .; then
    echo "the bare root has a Persian font" >&2; exit 1
fi

cmake --build "$build" --target gozidar delivered_install_db >/dev/null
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
db=$root/opt/gozidar/DB/gozidar.db
for _ in $(seq 40); do
    [ "$(sqlite3 "$db" "SELECT COUNT(*) FROM Users WHERE Name = 'Sara'")" = 1 ] && break
    sleep 0.5
done
[ "$(sqlite3 "$db" "SELECT COUNT(*) FROM Users WHERE Name = 'Sara'")" = 1 ] ||
    { cat "$work/log"; fail "no user row for the typed name"; }
# The same pixels but for the text cursor's blink.
differ=$(compare -metric AE -fuzz 10% "$work/here.png" "$work/bare.png" /dev/null 2>&1 || true)
[ "${differ%% *}" -lt 400 ] 2>/dev/null ||
    fail "the login page differs from this machine's in $differ pixels: not the program's fonts"
echo "== passed: the $(du -sh "$root/opt/gozidar" | cut -f1) folder started in the bare root; login pages differ in $differ pixels"
