#!/usr/bin/env bash
# Builds the game with everything it plays with (art and sounds) and plays it in a
# window. JOBS sets how many build jobs run at once (default: one a CPU).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" --target silkward
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open a window on; run it headless instead: build/silkward --headless --frames 600 --shot shot.png --dump state.json"
  exit 0
fi
exec build/silkward "$@"
