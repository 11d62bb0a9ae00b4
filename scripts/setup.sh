#!/usr/bin/env bash
# Installs the Debian packages that are missing.
#   scripts/setup.sh play    what building and playing the desktop game needs
#   scripts/setup.sh         that, and what the tests, benchmarks and web build need
set -euo pipefail
play=(build-essential cmake pkg-config python3 libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
      libsdl2-ttf-dev fonts-dejavu-core librsvg2-bin liblz4-dev opus-tools nlohmann-json3-dev libcli11-dev
      libdbus-1-dev libx11-dev libfast-float-dev xdg-utils libgles-dev libwebp-dev)
develop=(libgtest-dev libgmock-dev libbenchmark-dev emscripten node-acorn nodejs chromium clang libclang-rt-14-dev
         xvfb xauth openbox xdotool x11-utils x11-apps x11-xserver-utils dbus-daemon dbus-bin dunst desktop-file-utils appstream
         lintian binutils libpng-dev xclip python3-xlib)
case "${1:-all}" in
  play) packages=("${play[@]}") ;;
  all) packages=("${play[@]}" "${develop[@]}") ;;
  *) echo "setup.sh: wants play, or nothing for everything" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some builds of node; Debian's own npm is wanted only where it did not.
[ "${1:-all}" = play ] || command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
