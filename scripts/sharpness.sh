#!/usr/bin/env bash
# How sharp the hub's diamond counter and Done label look wherever the game is seen
# (a benchmark, not a test): the headless runner at density 1, 2 and 3, the desktop
# window fullscreen at 1440 x 2400 under Xvfb (the game's GPU compositor on Mesa's
# software GL, SILKWARD_RENDERER=gl, from its 1x art and from its 3x art, and SDL's
# renderer, =gpu) and the web page at
# 390 x 844 x 3 in headless Chromium (with ?bicubic=1 as on a phone's GPU, as it draws by
# default on SwiftShader, and with ?gpu=0), each beside
# the same art rendered from its SVG. Builds build/ and build-web/site/ when they are
# missing; writes docs/web/sharpness.md and the crops in docs/web/sharpness/.
#
#   scripts/sharpness.sh [--only headless,desktop,web] [--out DIR]
#   (a run of only some of them writes its page only when given --out)
set -euo pipefail
cd "$(dirname "$0")/.."
only=all
args=(--all)
while [ $# -gt 0 ]; do
  case "$1" in
    --only) only="${2:?--only wants headless, desktop or web, comma-separated}"; args+=(--only "$2"); shift 2 ;;
    --out) args+=(--out "$(realpath -m "${2:?--out wants a folder}")"); shift 2 ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "sharpness.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
wants() { [ "$only" = all ] || [[ ",$only," == *",$1,"* ]]; }

scripts/setup.sh

[ -x build/silkward ] || { cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
  cmake --build build -j"${JOBS:-6}"; }
if wants web; then
  [ -f build-web/site/index.html ] || scripts/web.sh --no-serve
fi
# The browser driver the web tests install (the measure reads its pictures with their
# PNG reader), installed again only when its lock file changes.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.silkward-lock 2>/dev/null; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.silkward-lock)
fi

work="$(mktemp -d)"
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT

if wants desktop; then
  . scripts/x_session.sh
  start_x_session "$work" 1440x2400
  shots="$work/desktop"
  mkdir -p "$shots"
  # The game's GPU compositor from its 1x art (what it takes on a software OpenGL) and
  # from the 3x art (what it takes on a GPU at this size), and SDL's own renderer.
  for run in gl gl+art3 gpu; do
    renderer="${run%%+*}" art=""
    case "$run" in *+art*) art="${run##*+art}" ;; esac
    data="$work/data-$run"
    mkdir -p "$data"
    printf '[window]\nfullscreen=1\n' >"$data/settings.ini"
    env SILKWARD_RENDERER="$renderer" ${art:+SILKWARD_ART_DENSITY="$art"} LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
      build/silkward --data "$data" --pictures "$work/pictures" >"$work/game-$run.log" 2>&1 &
    game=$!
    pids+=("$game")
    window_of "$game" >/dev/null ||
      { echo "sharpness: the window did not open: $(cat "$work/game-$run.log")" >&2; exit 1; }
    # The walk to the hub, tapped on the fullscreen window (3 screen pixels a game
    # pixel) in real time, each wait given half as long again for a slow software GL.
    while read -r cmd a b; do
      case "$cmd" in
        wait) sleep "$(awk -v n="$a" 'BEGIN { print n / 60 * 1.5 }')" ;;
        tap) xdotool mousemove $((a * 3)) $((b * 3)) mousedown 1 sleep 0.05 mouseup 1 ;;
      esac
    done < <(node scripts/sharpness.mjs --walk)
    xwd -root -silent >"$shots/$run.xwd"
    sed -n 's/^coins=//p' "$data/gamedata.ini" >"$shots/$run.coins"
    grep -h 'window:' "$data/debug.log" >"$shots/$run.log" 2>/dev/null || true
    kill "$game" 2>/dev/null || true
    wait "$game" 2>/dev/null || true
  done
  args+=(--desktop "$shots")
fi
node scripts/sharpness.mjs "${args[@]}"
