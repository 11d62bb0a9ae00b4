# Sourced by the scripts that run the window: an X server of their own (Xvfb,
# 1366 x 768 unless told another size, 24 bit) with a window manager, on a
# free-looking display.
#
#   start_x_session LOG_DIR [WxH]   starts both, logging into LOG_DIR; exports DISPLAY,
#                                   unsets WAYLAND_DISPLAY and adds both to the caller's
#                                   `pids` array, for its exit trap to stop.
#   start_window_bench WxH [BUILD] [BINARY]
#                                   the window benchmarks' start: `build` (default
#                                   build/) and `bin` (default its silkward) from their
#                                   arguments, a work folder `work`, and the X session
#                                   on a WxH screen; on exit everything in `pids` is
#                                   stopped and `work` removed.
#   window_of PID                   prints the id of the window process PID shows, once
#                                   it is mapped (within 10 s); fails when none comes.
start_x_session() {
  local logs=$1 size=${2:-1366x768}
  local display=":$((90 + RANDOM % 800))"
  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >"$logs/xvfb-$size.log" 2>&1 & pids+=($!)
  export DISPLAY="$display"
  unset WAYLAND_DISPLAY
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >"$logs/openbox-$size.log" 2>&1 & pids+=($!)
  sleep 0.5
}

start_window_bench() {
  local size=$1
  build="$(cd "${2:-build}" && pwd)"
  bin="${3:-$build/silkward}"
  work="$(mktemp -d)"
  pids=()
  trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null; rm -rf "$work"' EXIT
  start_x_session "$work" "$size"
}

window_of() {
  local wid=""
  for _ in $(seq 100); do
    wid="$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | tail -1 || true)"
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] && echo "$wid"
}
