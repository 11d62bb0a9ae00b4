#!/usr/bin/env bash
# The window's frame pacing, CPU and memory, measured on the real game under an X
# server of its own (Xvfb, 1366 x 768, with a window manager), and judged against
# the window's goals; exits 1 when a figure misses one. Not part of the tests.
#
#   bench/bench_window.sh [BUILD] [BINARY]     (default build/ and its silkward)
#
# Phases, each a few seconds: the title (animated, a new picture every frame), the
# dress-up hub standing still, the hub minimised, and the heaviest room (the buy
# dialog over the hijab room). Presents are counted from outside the game by a
# preloaded probe; CPU comes from /proc; step + present from the game's own stats.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/x_session.sh
start_window_bench 1366x768 "$@"

cc -O2 -shared -fPIC -o "$work/probe.so" bench/present_probe.c -ldl

mkdir -p "$work/data"
printf '[player]\ncoins=100000\n' >"$work/data/gamedata.ini"
SDL_AUDIODRIVER=dummy SILKWARD_WINDOW_STATS=1 PROBE_FILE="$work/presents" LD_PRELOAD="$work/probe.so" \
  "$bin" --data "$work/data" --pictures "$work/pictures" 2>"$work/game.log" &
pid=$!
pids+=($pid)
wid="$(window_of "$pid")" || { echo "the window did not open"; cat "$work/game.log"; exit 1; }
read -r ww wh < <(xwininfo -id "$wid" | awk '/Width/{w=$NF} /Height/{h=$NF} END{print w, h}')
# A tap at a point of the game's 480 x 800 screen, through the letterbox.
tap() {
  python3 -c "
w,h,x,y=$ww,$wh,$1,$2
s=min(w/480,h/800); dw=round(480*s); dh=round(800*s)
print(round((w-dw)/2+x*s), round((h-dh)/2+y*s))" | { read -r x y; xdotool mousemove --window "$wid" "$x" "$y" click 1; }
}
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
presents() { kill -USR2 "$pid"; sleep 0.05; cat "$work/presents"; }
tick=$(getconf CLK_TCK)
# measure NAME SECONDS: presents a second and CPU (% of one core) over the phase
measure() {
  local c0 p0 t0 c1 p1 t1
  c0=$(cpu); p0=$(presents); t0=$(date +%s.%N)
  sleep "$2"
  c1=$(cpu); p1=$(presents); t1=$(date +%s.%N)
  python3 -c "
dt=$t1-$t0
print('%-12s %6.1f presents/s  %5.1f %% CPU' % ('$1', ($p1-$p0)/dt, 100*($c1-$c0)/$tick/dt))"
}

sleep 6.5                                   # logo, then the title
tmark=$(wc -l <"$work/game.log")
title=$(measure title 4)
animated=$(tail -n +"$((tmark + 1))" "$work/game.log" | grep 'window stats' | sort -t, -k3 -n | tail -1 || true)
tap 240 500; sleep 0.6; tap 392 64; sleep 0.8; tap 210 316; sleep 2.5
hub=$(measure hub 4)
xdotool windowminimize --sync "$wid"; sleep 1
minimised=$(measure minimised 4)
xdotool windowactivate --sync "$wid"; sleep 1
tap 60 336; sleep 1.5; tap 240 230; sleep 2.5
mark=$(wc -l <"$work/game.log")
buy=$(measure buy-dialog 4.5)
rss=$(awk '/VmHWM/{print $2}' "/proc/$pid/status")
kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
# The fullest two seconds of stats in the phase (not the short tail printed at the end).
heavy=$(tail -n +"$((mark + 1))" "$work/game.log" | grep 'window stats' | sort -t, -k3 -n | tail -1 || true)
renderer=$(grep -m1 -o 'renderer [a-z0-9]*' "$work/game.log" || true)

echo "window ${ww}x${wh}, $renderer"
printf '%s\n' "$title" "$hub" "$minimised" "$buy"
echo "title (a new picture every frame): ${animated:-no stats from this build}"
echo "heaviest room: ${heavy:-no stats from this build}"
echo "peak RSS $((rss / 1024)) MB"

python3 - "$title" "$hub" "$minimised" "$buy" "$heavy" "$rss" <<'PY'
import re, sys
title, hub, mini, buy, heavy, rss = sys.argv[1:]
num = lambda s, what: float(re.search(r"([\d.]+) " + what, s).group(1))
fails = []
for line in (title, hub, buy):
    if num(line, "presents/s") > 61: fails.append("more than one present a frame: " + line)
if num(hub, "presents/s") > 61 or num(hub, r"% CPU") > 10: fails.append("a still room takes more than 10 % of a core: " + hub)
if num(mini, "presents/s") > 0 or num(mini, r"% CPU") > 1: fails.append("minimised, the game still draws or runs: " + mini)
m = re.search(r"step\+present ([\d.]+) ms", heavy)
if not m or float(m.group(1)) > 1.5: fails.append("step + present of the heaviest room over 1.5 ms: " + heavy)
if int(rss) > 130 * 1024: fails.append("peak RSS over 130 MB: %d MB" % (int(rss) // 1024))
for f in fails: print("MISSED", f)
print("all window goals met" if not fails else "%d window goal(s) missed" % len(fails))
sys.exit(1 if fails else 0)
PY
