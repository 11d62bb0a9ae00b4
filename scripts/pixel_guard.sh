#!/usr/bin/env bash
# Screenshots of every room and dialog, before and after a change: builds BASE_REV
# in a worktree of its own under /tmp, plays every walk of bench/walks with the base
# build and with the current one, and compares every screenshot pixel for pixel.
# Prints each shot that differs and by how many pixels; exits non-zero on any
# difference (or when a walk fails to run).
#
#   scripts/pixel_guard.sh [--build DIR] [--no-build] [--shots DIR] [--jobs N] BASE_REV
#
#   --build DIR   the current build folder (default build/); its game is rebuilt first
#   --no-build    use the current build folder's game as it is
#   --shots DIR   where the shots go: DIR/base/WALK/ and DIR/current/WALK/
#                 (default /tmp/pixel-guard-shots)
#   --jobs N      walks played at once (default: $JOBS, else the number of CPUs; at most 8)
#
# The base build stays in /tmp/pixel-guard-<commit>/ for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

build="build"
rebuild=1
shots="/tmp/pixel-guard-shots"
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8
base_rev=""
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build="$2"; shift 2 ;;
        --no-build) rebuild=0; shift ;;
        --shots) shots="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) base_rev="$1"; shift ;;
    esac
done
[ -n "$base_rev" ] || { echo "usage: $0 [--build DIR] [--no-build] [--shots DIR] [--jobs N] BASE_REV" >&2; exit 2; }

commit="$(git rev-parse --verify "$base_rev^{commit}")"
short="${commit:0:12}"
home="/tmp/pixel-guard-$short"
tree="$home/src"
base_build="$home/build"
export SDL_AUDIODRIVER=dummy

log() { printf '%s\n' "$*" >&2; }

# The base game, built once per commit.
if [ ! -x "$base_build/silkward" ]; then
    if [ ! -d "$tree" ]; then
        log "pixel guard: checking out $short into $tree"
        mkdir -p "$home"
        git worktree prune
        git worktree add --detach "$tree" "$commit" >/dev/null
    fi
    log "pixel guard: building $short in $base_build"
    cmake -S "$tree" -B "$base_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSILKWARD_TESTS=OFF -DSILKWARD_BENCH=OFF \
        >"$home/cmake.log" 2>&1 || { cat "$home/cmake.log" >&2; exit 2; }
    cmake --build "$base_build" -j"${JOBS:-$(nproc)}" --target silkward >"$home/build.log" 2>&1 ||
        { tail -n 40 "$home/build.log" >&2; exit 2; }
fi

# The current game.
if [ "$rebuild" = 1 ]; then
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    log "pixel guard: building the current game in $build"
    cmake --build "$build" -j"${JOBS:-$(nproc)}" --target silkward >"$home/current-build.log" 2>&1 ||
        { tail -n 40 "$home/current-build.log" >&2; exit 2; }
fi
[ -x "$build/silkward" ] || { log "no game at $build/silkward"; exit 2; }

# The comparer.
differ="$home/png_diff"
if [ ! -x "$differ" ] || [ bench/tools/png_diff.cpp -nt "$differ" ]; then
    # shellcheck disable=SC2046
    g++ -std=c++20 -O2 -o "$differ" bench/tools/png_diff.cpp $(pkg-config --cflags --libs SDL2_image sdl2)
fi

# Every walk with both games.
rm -rf "$shots/base" "$shots/current"
mkdir -p "$shots/base" "$shots/current"
walks=(bench/walks/*.txt)
play() {  # SIDE BINARY WALK
    local name
    name="$(basename "$3" .txt)"
    if ! bench/run_walk.sh "$2" "$3" "$shots/$1/$name" >"$shots/$1/$name.log" 2>&1; then
        echo "FAILED $1 $name (see $shots/$1/$name.log)"
    fi
}
export -f play
export shots
failures="$(
    for w in "${walks[@]}"; do
        printf '%s\0%s\0%s\0' base "$base_build/silkward" "$w"
        printf '%s\0%s\0%s\0' current "$build/silkward" "$w"
    done | xargs -0 -n3 -P"$jobs" bash -c 'play "$@"' _
)"

status=0
if [ -n "$failures" ]; then
    echo "$failures"
    status=1
fi
total=0
for w in "${walks[@]}"; do
    name="$(basename "$w" .txt)"
    count="$(find "$shots/base/$name" -name '*.png' 2>/dev/null | wc -l)"
    total=$((total + count))
    if [ "$count" -eq 0 ]; then
        echo "$name: the base game wrote no shots"
        status=1
        continue
    fi
    if result="$("$differ" "$shots/base/$name" "$shots/current/$name")"; then
        echo "$name: $count shots identical"
    else
        echo "$name:"
        echo "$result" | sed 's/^/  /'
        status=1
    fi
done
if [ "$status" = 0 ]; then
    echo "pixel guard: all $total shots of ${#walks[@]} walks identical to $short"
else
    echo "pixel guard: differences from $short (shots in $shots)"
fi
exit "$status"
