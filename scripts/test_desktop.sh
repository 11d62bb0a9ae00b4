#!/usr/bin/env bash
# The desktop game as a player meets it, tested for real: installed into a temporary
# prefix and run from elsewhere, its menu entry and AppStream data validated, the
# command line's mistakes, and the window under an X server (Xvfb, 1366 x 768) with
# a window manager: the first window fits, minimising pauses the game and its
# sound, size, fullscreen and mute are remembered, reminders reach the desktop's
# notification service, the GPU compositor draws it fullscreen with the backdrop in
# the bars and taps reach the game through them, and without a display it stops at
# once.
#
#   scripts/test_desktop.sh [BUILD]      (default build/, built already)
#
# The sound is heard through SDL's file sink: the samples the game plays are
# written to a file, and the checks read them.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(cd "${1:-build}" && pwd)"
bin="$build/silkward"
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

passed=0 failed=0
ok() { echo "ok   $1"; passed=$((passed + 1)); }
bad() { echo "FAIL $1${2:+: $2}"; failed=$((failed + 1)); }
check() {  # check NAME COMMAND...
  local name=$1; shift
  if "$@"; then ok "$name"; else bad "$name"; fi
}

# --- install and run from elsewhere -----------------------------------------------------
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
installed="$prefix/games/silkward"
share="$prefix/share/games/silkward-studio"
check "installs the program, art and sounds" test -x "$installed" -a -f "$share/silkward.pak" -a -f "$share/sounds/snd_music0.opus"
check "the installed program is stripped" bash -c "! readelf -S '$installed' | grep -q debug_info"
check "the installed program names no build folder" bash -c "! strings '$installed' | grep -qF -- '$build'"
check "installs the menu entry, metadata, man page and icons" test \
  -f "$prefix/share/applications/com.tallowfynch.silkwardstudio.desktop" \
  -a -f "$prefix/share/metainfo/com.tallowfynch.silkwardstudio.metainfo.xml" \
  -a -f "$prefix/share/man/man6/silkward.6.gz" \
  -a -f "$prefix/share/icons/hicolor/256x256/apps/com.tallowfynch.silkwardstudio.png" \
  -a -f "$prefix/share/icons/hicolor/16x16/apps/com.tallowfynch.silkwardstudio.png" \
  -a -f "$prefix/share/icons/hicolor/scalable/apps/com.tallowfynch.silkwardstudio.svg"
version="$(cd / && "$installed" --version)"
check "the installed game finds its art and sounds beside itself" \
  grep -qx "art:    $share/silkward.pak" <<<"$version"
check "... and its sounds" grep -qx "sounds: $share/sounds" <<<"$version"
(cd / && "$installed" --headless --frames 200 --data "$work/inst-data" --pictures "$work/pics" --shot "$work/installed.png")
"$bin" --headless --frames 200 --data "$work/build-data" --pictures "$work/pics" --shot "$work/built.png"
check "the installed game draws the same frame as the build" cmp -s "$work/installed.png" "$work/built.png"
check "the installed files name no build folder" bash -c "! grep -rlI -- '$build' '$prefix/share'"
check "the desktop file validates" desktop-file-validate "$prefix/share/applications/com.tallowfynch.silkwardstudio.desktop"
said="$(appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/com.tallowfynch.silkwardstudio.metainfo.xml" 2>&1)"
if [ "$said" = "✔ Validation was successful." ]; then ok "the AppStream metadata validates with nothing to report"
else bad "the AppStream metadata validates with nothing to report" "$said"; fi
# A build folder's program finds its art and sounds beside itself wherever it is moved.
mkdir -p "$work/moved"
cp "$bin" "$build/silkward.pak" "$work/moved/"
cp -r "$build/sounds" "$work/moved/"
version="$(cd / && "$work/moved/silkward" --version)"
check "a moved build finds its art and sounds beside itself" \
  grep -qx "art:    $work/moved/silkward.pak" <<<"$version"
(cd / && "$work/moved/silkward" --headless --frames 200 --data "$work/moved-data" --pictures "$work/pics" --shot "$work/moved.png")
check "... and draws the same frame" cmp -s "$work/moved.png" "$work/built.png"
mkdir -p "$work/broken"
cp -r "$prefix" "$work/broken/"
: >"$work/broken/prefix/share/games/silkward-studio/silkward.pak"
set +e
msg="$("$work/broken/prefix/games/silkward" --headless --frames 5 --data "$work/bd" 2>&1 >/dev/null)"; rc=$?
set -e
check "a damaged art pack is one line and a non-zero exit" test "$rc" -ne 0 -a "$(wc -l <<<"$msg")" -eq 1
rm -rf "$work/broken/prefix/share/games/silkward-studio/sounds"
set +e
msg="$("$work/broken/prefix/games/silkward" --headless --frames 5 --data "$work/bd" 2>&1 >/dev/null)"; rc=$?
set -e
check "a missing sound folder is one line and a non-zero exit" \
  test "$rc" -ne 0 -a "$(wc -l <<<"$msg")" -eq 1 -a -n "$(grep -F 'sound' <<<"$msg")"

# --- the Debian packages ---------------------------------------------------------------------
# Two cpack runs of one commit give the same bytes, lintian finds nothing to say (its
# only line as root is its warning about root), and the game and its data stay small.
for run in 1 2; do
  cpack --config "$build/CPackConfig.cmake" -B "$work/debs$run" >"$work/cpack$run.log" 2>&1 ||
    bad "cpack run $run" "$(tail -3 "$work/cpack$run.log")"
done
debs=("$work"/debs1/*.deb)
check "cpack makes the game, its data and its debug symbols (${#debs[@]} packages)" test "${#debs[@]}" -eq 3
same=1
for deb in "${debs[@]}"; do cmp -s "$deb" "$work/debs2/$(basename "$deb")" || same=0; done
check "two cpack runs give byte-identical packages" test "$same" -eq 1
said="$(lintian -E -I --pedantic "${debs[@]}" 2>&1 | grep -vx 'running with root privileges is not recommended!' || true)"
if [ -z "$said" ]; then ok "lintian -E -I --pedantic reports nothing"; else bad "lintian -E -I --pedantic reports nothing" "$said"; fi
game_deb="$(ls "$work"/debs1/silkward-studio_*.deb)"
size=$(( $(stat -c %s "$game_deb") + $(stat -c %s "$work"/debs1/silkward-studio-data_*.deb) ))
check "the game and its data are under 10 MB ($size bytes)" test "$size" -lt 10000000
fields="$(dpkg-deb -f "$game_deb" Depends Recommends)"
check "Depends come from the program's libraries, xdg-utils is recommended" \
  bash -c "grep -q 'libsdl2-mixer-2.0-0 (>=' <<<'$fields' && grep -qx 'Recommends: xdg-utils' <<<'$fields'"
epoch="$(git log -1 --format=%ct)"
stamp="$(dpkg-deb --fsys-tarfile "$game_deb" | TZ=UTC tar -tv --full-time | awk '$6 ~ /games\/silkward$/ {print $4" "$5}')"
check "the files are stamped with the last commit's time ($stamp)" \
  test "$(TZ=UTC date -d "$stamp" +%s)" -eq "$epoch"

# --- the command line ------------------------------------------------------------------------
while IFS='|' read -r args; do
  set +e
  err="$(eval "\"$bin\" $args" 2>&1 >/dev/null)"; rc=$?
  set -e
  if [ "$rc" -eq 2 ] && [ "$(wc -l <<<"$err")" -eq 1 ] && [[ "$err" == silkward:* ]]; then ok "bad command line: $args"
  else bad "bad command line: $args" "status $rc, said: $err"; fi
done <<'EOF'
--headless --frames abc
--headless --seed x
--headless --frames -1
--headless --clock 'next week'
--headless --network maybe
--no-such-flag
--headless --frames
EOF

# --- no display --------------------------------------------------------------------------------
for display in "" ":97"; do
  set +e
  start=$(date +%s%N)
  err="$(env -u WAYLAND_DISPLAY DISPLAY="$display" timeout 5 "$bin" --data "$work/nodisplay" 2>&1)"; rc=$?
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  set -e
  if [ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] && [ "$took" -lt 1000 ] && [ "$(wc -l <<<"$err")" -eq 1 ]; then
    ok "no display (DISPLAY='$display'): one line, status $rc, in $took ms"
  else bad "no display (DISPLAY='$display')" "status $rc after $took ms: $err"; fi
done

# --- the window ----------------------------------------------------------------------------------
. scripts/x_session.sh
start_x_session "$work"

game_pid="" game_wid="" game_log="" game_debug=""
# The game's terminal output goes to game_log, its debug lines to debug.log in its data
# folder. AUDIO_FILE "none" plays as on a machine with no sound card: no driver chosen.
start_game() {  # start_game DATA_DIR AUDIO_FILE [FLAG...]
  local data=$1 audio=$2; shift 2
  game_log="$work/game-$RANDOM.log"
  game_debug="$data/debug.log"
  if [ "$audio" = none ]; then
    env -u SDL_AUDIODRIVER -u PULSE_SERVER -u XDG_RUNTIME_DIR "$bin" --data "$data" --pictures "$work/pics" "$@" \
      >"$game_log" 2>&1 &
  else
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio" "$bin" --data "$data" --pictures "$work/pics" "$@" >"$game_log" 2>&1 &
  fi
  game_pid=$!
  game_wid="$(window_of "$game_pid")"
}
stop_game() {
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
}
wait_log() {  # wait_log PATTERN: the first line of the debug log matching, within 5 s
  for _ in $(seq 50); do
    if grep -m1 -E "$1" "$game_debug" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}
geometry() { xwininfo -id "$game_wid" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}'; }
# The window's frame (title bar and borders included) as left, top, right, bottom.
frame() {
  local ext
  read -r x y w h < <(geometry)
  ext="$(xprop -id "$game_wid" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',')"
  read -r fl fr ft fb <<<"${ext:-0 0 0 0}"
  echo $((x - fl)) $((y - ft)) $((x + w + fr)) $((y + h + fb)) "$w" "$h" "$ft"
}
# The first window: on the screen with its title bar, at about 85 % of the height, 3:5.
check_first_window() {  # check_first_window SCREEN_W SCREEN_H [NOTE]
  local l t r b w h title
  read -r l t r b w h title < <(frame)
  if [ "$l" -ge 0 ] && [ "$t" -ge 0 ] && [ "$r" -le "$1" ] && [ "$b" -le "$2" ] && [ "$title" -gt 0 ] &&
     [ $((h * 100)) -ge $(($2 * 80)) ] && [ $((h * 100)) -le $(($2 * 90)) ] &&
     [ $((w * 5)) -ge $((h * 3 - 5)) ] && [ $((w * 5)) -le $((h * 3 + 5)) ]; then
    ok "the first window fits a $1 x $2 screen${3:+ $3}: ${w}x${h}, frame $l,$t to $r,$b (title bar $title)"
  else bad "the first window fits a $1 x $2 screen${3:+ $3}" "${w}x${h}, frame $l,$t to $r,$b (title bar $title)"; fi
}
audio_at() { stat -c %s "$1"; }
# The loudness (RMS of the 16-bit samples) between two byte offsets of a sound file.
loudness() {
  python3 - "$@" <<'PY'
import array, math, sys
path, start, end = sys.argv[1], int(sys.argv[2]) // 4 * 4, int(sys.argv[3]) // 4 * 4
with open(path, "rb") as f:
    f.seek(start)
    a = array.array("h", f.read(max(0, end - start)))
print(int(math.sqrt(sum(x * x for x in a) / len(a))) if a else 0)
PY
}

data="$work/window-data"
audio="$work/audio-1.raw"
if start_game "$data" "$audio"; then
  ok "the window opens under a window manager"
  sleep 1.5
  check_first_window 1366 768
  a0=$(audio_at "$audio"); sleep 1; a1=$(audio_at "$audio")
  loud=$(loudness "$audio" "$a0" "$a1")
  if [ "$loud" -gt 100 ]; then ok "the music plays (RMS $loud)"; else bad "the music plays" "RMS $loud"; fi

  xdotool windowminimize --sync "$game_wid"
  held="$(wait_log 'window: hidden; the game holds at frame' || true)"
  sleep 0.5; m0=$(audio_at "$audio"); sleep 2; m1=$(audio_at "$audio")
  quiet=$(loudness "$audio" "$m0" "$m1")
  xdotool windowactivate --sync "$game_wid" 2>/dev/null || xdotool windowmap --sync "$game_wid"
  again="$(wait_log 'in front again; the game goes on at frame' || true)"
  sleep 1; r0=$(audio_at "$audio"); sleep 1; r1=$(audio_at "$audio")
  back=$(loudness "$audio" "$r0" "$r1")
  held_frame="${held##* }" again_frame="${again##* }"
  if [ -n "$held" ] && [ -n "$again" ] && [ "$held_frame" = "$again_frame" ]; then
    ok "minimised, the game holds at frame $held_frame and goes on from there"
  else bad "minimised, the game holds" "'$held' / '$again'"; fi
  if [ "$quiet" -eq 0 ] && [ "$back" -gt 100 ]; then ok "minimised, the sound pauses (RMS 0) and comes back (RMS $back)"
  else bad "minimised, the sound pauses and comes back" "RMS $quiet while minimised, $back after"; fi

  xdotool windowactivate --sync "$game_wid" key m
  sleep 1; q0=$(audio_at "$audio"); sleep 1; q1=$(audio_at "$audio")
  muted=$(loudness "$audio" "$q0" "$q1")
  check "M mutes the sound" test "$muted" -eq 0
  xdotool windowsize --sync "$game_wid" 360 600
  sleep 0.5
  stop_game
  check "the mute is kept in the data folder" grep -qx "muted=1" "$data/settings.ini"
  # SDL's file sink, which these tests listen through, announces itself; a player's driver does not.
  said="$(grep -v -e 'You are using the SDL disk i/o audio driver' -e 'Writing to file \[' "$game_log" || true)"
  if [ -z "$said" ]; then ok "the run printed nothing to the terminal"
  else bad "the run printed nothing to the terminal" "$(head -3 <<<"$said")"; fi
  check "... its debug lines are in the data folder's debug.log" grep -q "Add banner" "$game_debug"
else
  bad "the window opens under a window manager" "$(cat "$game_log")"
fi

audio="$work/audio-2.raw"
if start_game "$data" "$audio"; then
  sleep 1.5
  read -r x y w h < <(geometry)
  check "the size is remembered (360x600, now ${w}x${h})" test "$w" -eq 360 -a "$h" -eq 600
  a0=$(audio_at "$audio"); sleep 1; a1=$(audio_at "$audio")
  check "the mute is remembered" test "$(loudness "$audio" 0 "$a1")" -eq 0
  xdotool windowactivate --sync "$game_wid" key m
  sleep 1; a0=$(audio_at "$audio"); sleep 1; a1=$(audio_at "$audio")
  loud=$(loudness "$audio" "$a0" "$a1")
  check "M turns the sound back on (RMS $loud)" test "$loud" -gt 100
  xdotool windowactivate --sync "$game_wid" key F11
  sleep 1
  read -r x y w h < <(geometry)
  check "F11 goes fullscreen (${w}x${h})" test "$w" -eq 1366 -a "$h" -eq 768
  stop_game
else
  bad "the window opens again" "$(cat "$game_log")"
fi

if start_game "$data" "$work/audio-3.raw"; then
  sleep 1.5
  read -r x y w h < <(geometry)
  check "fullscreen is remembered (${w}x${h})" test "$w" -eq 1366 -a "$h" -eq 768
  xdotool windowactivate --sync "$game_wid" key F11
  sleep 1
  read -r x y w h < <(geometry)
  check "F11 comes back to the remembered window (${w}x${h})" test "$w" -eq 360 -a "$h" -eq 600
  stop_game
else
  bad "the window opens fullscreen" "$(cat "$game_log")"
fi

# The window drawn by the game's GPU compositor (on Mesa's software GL here, asked for
# by name): the game as large as fits, the room's backdrop dimmed in the bars, and a
# tap through the letterbox reaching the game's button.
shot() { xwd -root -silent >"$1"; }
# screen_stats XWD: the mean brightness of the left bar and of the game's middle.
screen_stats() {
  python3 - "$@" <<'PY'
import struct, sys
d = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", d[:100])
w, hgt, bpl, off = h[4], h[5], h[12], h[0] + h[19] * 12
def mean(x0, y0, x1, y1):
    t = n = 0
    for y in range(y0, y1, 4):
        for x in range(x0, x1, 4):
            p = off + y * bpl + x * 4
            t += (d[p] + d[p + 1] + d[p + 2]) / 3; n += 1
    return t / n
print("%.1f %.1f" % (mean(0, 0, 400, hgt), mean(560, 100, 800, 700)))
PY
}
# changed A B: the share of the game's pixels that differ between two screenshots.
changed() {
  python3 - "$@" <<'PY'
import struct, sys
a, b = (open(f, "rb").read() for f in sys.argv[1:3])
h = struct.unpack(">25I", a[:100])
bpl, off = h[12], h[0] + h[19] * 12
diff = n = 0
for y in range(0, 768, 3):
    for x in range(453, 912, 3):
        p = off + y * bpl + x * 4
        diff += any(abs(a[p + i] - b[p + i]) > 24 for i in range(3)); n += 1
print(int(100 * diff / n))
PY
}
data="$work/gl-data"
mkdir -p "$data"
printf '[window]\nfullscreen=1\n' >"$data/settings.ini"
if SILKWARD_RENDERER=gl LIBGL_ALWAYS_SOFTWARE=1 start_game "$data" "$work/audio-gl.raw"; then
  check "the GPU compositor draws the window" wait_log 'drawing with the GPU compositor'
  sleep 7  # the logo, then the title
  read -r x y w h < <(geometry)
  shot "$work/gl-title.xwd"
  read -r bar middle < <(screen_stats "$work/gl-title.xwd")
  if [ "${bar%.*}" -gt 20 ] && [ "${middle%.*}" -gt "${bar%.*}" ]; then
    ok "fullscreen (${w}x${h}), the bars show the backdrop dimmed (brightness $bar beside $middle)"
  else bad "the bars show the backdrop dimmed" "brightness $bar in the bar, $middle in the game, ${w}x${h}"; fi
  xdotool mousemove --window "$game_wid" 300 300 click 1  # on the bar: nothing happens
  sleep 1.5
  shot "$work/gl-bar-tap.xwd"
  xdotool mousemove --window "$game_wid" 682 480 click 1  # the start button, at (240, 500) in the game
  sleep 1.5
  shot "$work/gl-start-tap.xwd"
  still=$(changed "$work/gl-title.xwd" "$work/gl-bar-tap.xwd")
  moved=$(changed "$work/gl-title.xwd" "$work/gl-start-tap.xwd")
  if [ "$still" -lt 10 ] && [ "$moved" -gt 40 ]; then
    ok "a tap through the letterbox presses the start button ($still % of the game changed after a tap beside it, $moved % after)"
  else bad "a tap through the letterbox presses the start button" "$still % changed beside, $moved % on it"; fi
  stop_game
else
  bad "the window opens with the GPU compositor" "$(cat "$game_log")"
fi

# With no sound card and no sound server the game plays silently, says so in its debug
# log, and the audio libraries print nothing; --verbose shows the debug lines.
data="$work/silent-data"
if start_game "$data" none; then
  sleep 2
  stop_game
  if [ ! -s "$game_log" ]; then ok "with no sound card, nothing on the terminal"
  else bad "with no sound card, nothing on the terminal" "$(head -3 "$game_log")"; fi
  check "... and one line in the debug log" test "$(grep -c '^audio: ' "$game_debug")" -eq 1
else
  bad "the window opens with no sound card" "$(cat "$game_log")"
fi
if start_game "$work/verbose-data" none --verbose; then
  sleep 2
  stop_game
  check "--verbose prints the debug lines too" grep -q "audio: no sound card" "$game_log"
else
  bad "the window opens with --verbose" "$(cat "$game_log")"
fi

# The share text on the X clipboard: pasted as UTF-8 and as STRING, and kept by the
# clipboard manager (a stand-in that does what a desktop's does) after the game lets go.
/usr/bin/python3 tests/desktop/clipboard_manager.py --seconds 60 >"$work/clipboard-manager.log" 2>&1 & manager_pid=$!
pids+=("$manager_pid")
for _ in $(seq 50); do grep -q "manager ready" "$work/clipboard-manager.log" && break; sleep 0.1; done
said="$("$build/silkward_tests" --gtest_filter='X11Clipboard.*' --gtest_brief=1 2>&1 || true)"
if grep -q "PASSED.*2 tests" <<<"$said" && ! grep -q SKIPPED <<<"$said"; then
  ok "the share text is pasted as UTF-8 and STRING, and outlives the game with a clipboard manager"
else bad "the share text on the X clipboard" "$(tail -5 <<<"$said")"; fi
kill "$manager_pid" 2>/dev/null || true

# A 4K monitor, at the desktop's double scale or not: the window fills 85 % of it.
x11=("$DISPLAY")
start_x_session "$work" 3840x2160
for scale in 1 2; do
  if [ "$scale" = 2 ]; then echo "Xft.dpi: 192" | xrdb -merge; export GDK_SCALE=2; fi
  if start_game "$work/4k-data-$scale" none; then
    sleep 1.5
    check_first_window 3840 2160 "(scale $scale)"
    stop_game
  else bad "the window opens on a 4K screen (scale $scale)" "$(cat "$game_log")"; fi
done
unset GDK_SCALE
export DISPLAY="${x11[0]}"

# A reminder falling due while the game runs reaches the desktop's notification service.
bus="$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | tr '\n' ' ')"
read -r address bus_pid <<<"$bus"
pids+=("$bus_pid")
export DBUS_SESSION_BUS_ADDRESS="$address"
dunst >"$work/dunst.log" 2>&1 & pids+=($!)
sleep 0.5
data="$work/reminder-data"
mkdir -p "$data"
printf '%s\tSalaam!\tSilkward Studio Has A Present\tdaily_reward\n' "$(( $(date +%s) + 3 ))" >"$data/notifications.txt"
if start_game "$data" "$work/audio-4.raw"; then
  shown="$(for _ in $(seq 80); do grep -m1 'shown by the desktop' "$game_debug" 2>/dev/null && break; sleep 0.1; done || true)"
  check "a reminder due while playing is shown by the notification service" test -n "$shown"
  dunstctl close-all
  check "... with its title and text" bash -c "dunstctl history | grep -q 'Silkward Studio Has A Present'"
  stop_game
else
  bad "the window opens for the reminder" "$(cat "$game_log")"
fi
unset DBUS_SESSION_BUS_ADDRESS

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
