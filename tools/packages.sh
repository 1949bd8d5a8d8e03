# Sourced by gozidar.sh and tools/windows.sh: Debian's packages the scripts need.

# as_root COMMAND...: runs COMMAND as root, through sudo for another user.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_missing PACKAGE...: installs with apt-get those of PACKAGE... that
# are not installed; the package lists are updated first, and only then.
# With lists_changed=1 (a new source added) the lists are updated in any case.
install_missing() {
    local missing=() p
    for p; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -gt 0 ] || [ "${lists_changed:-0}" = 1 ] || return 0
    as_root apt-get update -qq
    [ ${#missing[@]} -gt 0 ] || return 0
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# add_source_entries: the deb-src entry beside the Debian one, where none is
# there, for apt-get source (Qt's and SQLite's sources); sets lists_changed=1.
add_source_entries() {
    grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
    local src
    src=$(awk '/^URIs:/ && !u {u=$2} /^Suites:/ && !s {s=$2} END {print u, s}' /etc/apt/sources.list.d/debian.sources)
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
        $src | as_root tee /etc/apt/sources.list.d/debian-src.sources >/dev/null
    lists_changed=1
}
