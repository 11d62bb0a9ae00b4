#!/usr/bin/env bash
# Runs one walk of bench/walks with a headless game binary, as a player would meet
# it: a fresh data folder holding the walk's save file (its "#@ save FILE" line,
# relative to the walk), a pictures folder standing for the SD card (left out when
# the walk says "#@ pictures missing"), and the walk's screenshots written into OUT.
#
#   bench/run_walk.sh BINARY WALK OUT [more flags for the binary]
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 BINARY WALK OUT [flags]" >&2; exit 2; }
binary="$(realpath "$1")"
walk="$(realpath "$2")"
out="$3"
shift 3
mkdir -p "$out"
out="$(realpath "$out")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
save="$(sed -n 's/^#@ *save  *//p' "$walk" | head -n1)"
if [ -n "$save" ]; then cp "$(dirname "$walk")/$save" "$work/data/gamedata.ini"; fi
if ! grep -q '^#@ *pictures  *missing' "$walk"; then mkdir -p "$work/pictures"; fi
cd "$out"
"$binary" --headless --data "$work/data" --pictures "$work/pictures" --script "$walk" "$@"
