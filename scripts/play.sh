#!/usr/bin/env bash
# Builds the game with everything it plays with (art and sounds) and plays it in a
# window, installing only what that needs. JOBS sets how many build jobs run at once
# (default: one a CPU).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
# A player's machine has no test or benchmark libraries; a developer's build keeps its own.
options=()
if [ ! -f build/CMakeCache.txt ]; then
  dpkg-query -W -f='${Status}' libgtest-dev 2>/dev/null | grep -q "install ok installed" || options+=(-DSILKWARD_TESTS=OFF)
  dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q "install ok installed" || options+=(-DSILKWARD_BENCH=OFF)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" --target silkward
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open a window on; run it headless instead: build/silkward --headless --frames 600 --shot shot.png --dump state.json"
  exit 0
fi
exec build/silkward "$@"
