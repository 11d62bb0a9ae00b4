#!/usr/bin/env bash
# The frame, memory and start-up budgets of the real game: builds with
# RelWithDebInfo into build-bench, plays every walk of bench/walks and prints each
# figure beside its goal. Exits non-zero when any figure misses its goal. Timings
# belong here, not in scripts/test.sh.
#
#   scripts/bench.sh [--runs N] [--only WALK] [--judge ratio|ms] [--all]
#
#   --runs N     plays of each walk; each frame keeps its fastest (default 5)
#   --only WALK  one walk of bench/walks (its name without .txt)
#   --judge J    ratio (default): a time meets its goal by its ratio to a frame copy
#                measured in the same run; ms: by its milliseconds
#   --all        also the Google Benchmark programs (bench_frame, bench_game), for reference
set -euo pipefail
cd "$(dirname "$0")/.."
build="build-bench"
args=()
all=0
while [ $# -gt 0 ]; do
    case "$1" in
        --runs|--only|--judge) args+=("$1" "$2"); shift 2 ;;
        --all) all=1; shift ;;
        -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
export SDL_AUDIODRIVER=dummy
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target silkward bench_walks bench_frame bench_game >"$build/bench-build.log" 2>&1 ||
    { tail -n 40 "$build/bench-build.log" >&2; exit 2; }
if [ "$all" = 1 ]; then
    "$build/bench_frame" || true
    "$build/bench_game" || true
fi
"$build/bench_walks" --walks bench/walks "${args[@]}"
