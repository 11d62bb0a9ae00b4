#!/usr/bin/env bash
# Builds the game and plays it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target silkward
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open a window on; run it headless instead: build/silkward --headless --frames 600 --shot shot.png --dump state.json"
  exit 0
fi
exec build/silkward "$@"
