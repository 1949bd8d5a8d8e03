# Sourced by the Wine tests: a Wine prefix of a test's own, copied from the
# one in the cache folder (made there on first use). Nothing a test does under
# Wine reaches the real home folder: Wine's menu builder (desktop entries, file
# types) is off, and the prefix's Desktop, Documents and the like, which Wine
# links to the home folder, are folders of the copy's own.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# copy_wine_prefix DEST: the cached prefix copied to DEST. It is made, and
# copied, only while no Wine of its own runs: a Wine server writes its
# prefix's registry when it ends, some seconds after its last program (the
# build's own tools use that prefix), and a copy taken meanwhile is torn.
copy_wine_prefix() {
    local template=${GOZIDAR_CACHE:-/var/cache/gozidar}/wine
    local tools
    tools=$(dirname "${BASH_SOURCE[0]}")
    mkdir -p "$(dirname "$template")"
    {
        flock 8
        [ -f "$template/system.reg" ] || WINEPREFIX=$template "$tools/wine-run.sh" cmd /c exit
        WINEPREFIX=$template wineserver -w
        cp -a "$template" "$1"
    } 8>"$template.copy.lock"
    local link
    for link in "$1"/drive_c/users/*/*; do
        [ -L "$link" ] && rm "$link" && mkdir "$link"
    done
    return 0
}
