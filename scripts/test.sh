#!/usr/bin/env bash
# Builds everything and runs every test, then the same tests in an ASan + UBSan build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="${JOBS:-$(nproc)}"
export SDL_AUDIODRIVER=dummy

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSILKWARD_TESTS=ON -DSILKWARD_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
scripts/fuzz.sh build
scripts/test_web.sh build
scripts/test_desktop.sh build

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSILKWARD_SANITIZE=ON -DSILKWARD_BENCH=OFF \
  -DSILKWARD_ART_FROM="$PWD/build" >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
