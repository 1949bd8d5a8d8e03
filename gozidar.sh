#!/usr/bin/env bash
# ./gozidar.sh run   installs what is missing, builds, and starts the program
# ./gozidar.sh test  installs what is missing, builds, and runs every test headless
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libqt6sql6-sqlite
          libgl1-mesa-dev fonts-noto-core fonts-dejavu-core)
[ "${1:-}" = test ] && packages+=(xvfb xauth clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-}
cmake --build "$build" -j "$(nproc)"

case "${1:-run}" in
run) exec "$build/gozidar" ;;
test) QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)" ;;
*) echo "usage: $0 run|test" >&2; exit 2 ;;
esac
