#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, when any is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config python3 libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
          libsdl2-ttf-dev fonts-dejavu-core librsvg2-bin liblz4-dev libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
          emscripten node-acorn nodejs chromium opus-tools clang libclang-rt-14-dev
          nlohmann-json3-dev libcli11-dev libdbus-1-dev libfast-float-dev
          libgles-dev libegl-dev libgl1-mesa-dri xvfb xauth openbox xdotool x11-utils x11-apps dbus-daemon dbus-bin dunst desktop-file-utils appstream)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm comes with some builds of node; Debian's own npm is wanted only where it did not.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
