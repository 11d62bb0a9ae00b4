#!/usr/bin/env bash
# The window fullscreen on a 3840 x 2160 screen (Xvfb with a window manager), drawn
# by the GPU compositor on Mesa's software OpenGL (llvmpipe, the floor of any GPU)
# and, for the measure, by the software path: the game's own 480 x 800 frame
# scaled to the window. Step + present a frame, from the game's own stats, in the
# animated title and in the heaviest room (the buy dialog over the hijab room);
# the goal is the GPU path within twice the software path's cost. Exits 1 when it
# misses. Not part of the tests.
#
#   bench/bench_window_4k.sh [BUILD] [BINARY]     (default build/ and its silkward)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/x_session.sh
start_window_bench 3840x2160 "$@"

# A tap at a point of the game's 480 x 800 screen, through the letterbox of a
# fullscreen 3840 x 2160 window.
tap() {
  python3 -c "
s=min(3840/480,2160/800); x0=(3840-480*s)//2; y0=(2160-800*s)//2
print(round(x0+$1*s), round(y0+$2*s))" | { read -r x y; xdotool mousemove "$x" "$y" click 1; }
}
# The fullest two seconds of stats after line MARK of the log: "ms-average ms-worst".
stats_after() {
  tail -n +"$(($2 + 1))" "$1" | grep 'window stats' | sort -t, -k3 -n | tail -1 |
    sed -E 's/.*step\+present ([0-9.]+) ms.*, ([0-9.]+) ms at worst.*/\1 \2/'
}

# run RENDERER: plays the title and the buy dialog; prints "title-ms buy-ms renderer".
run() {
  local data="$work/data-$1" log="$work/game-$1.log"
  mkdir -p "$data"
  printf '[player]\ncoins=100000\n' >"$data/gamedata.ini"
  printf '[window]\nfullscreen=1\n' >"$data/settings.ini"
  SDL_AUDIODRIVER=dummy SILKWARD_WINDOW_STATS=1 SILKWARD_RENDERER="$1" LIBGL_ALWAYS_SOFTWARE=1 \
    "$bin" --data "$data" --pictures "$work/pictures" 2>"$log" &
  local pid=$!
  pids+=($pid)
  sleep 6.5
  local mark
  mark=$(wc -l <"$log")
  sleep 4.5
  read -r title _ < <(stats_after "$log" "$mark")
  tap 240 500; sleep 0.6; tap 392 64; sleep 0.8; tap 210 316; sleep 2.5
  tap 60 336; sleep 1.5; tap 240 230; sleep 2.5
  mark=$(wc -l <"$log")
  sleep 4.5
  read -r buy _ < <(stats_after "$log" "$mark")
  kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
  local drew
  drew="$(grep -m1 -o 'renderer [^,]*' "$log" || true); $(grep -m1 -o 'the art at [0-9]x' "$data/debug.log" 2>/dev/null || true)"
  echo "${title:-none} ${buy:-none} ${drew:-no stats}"
}

read -r soft_title soft_buy soft_name < <(run software)
read -r gl_title gl_buy gl_name < <(run gl)
echo "3840x2160 fullscreen, step + present a frame on average:"
echo "  software ($soft_name): title $soft_title ms, buy dialog $soft_buy ms"
echo "  GPU      ($gl_name): title $gl_title ms, buy dialog $gl_buy ms"
python3 - "$soft_title" "$soft_buy" "$gl_title" "$gl_buy" <<'PY'
import sys
st, sb, gt, gb = map(float, sys.argv[1:])
fails = [f"{what}: GPU {g:.2f} ms over twice the software's {s:.2f} ms"
         for what, s, g in (("title", st, gt), ("buy dialog", sb, gb)) if g > 2 * s]
for f in fails: print("MISSED", f)
print("the GPU path is within twice the software path's cost" if not fails else "%d goal(s) missed" % len(fails))
sys.exit(1 if fails else 0)
PY
