#!/usr/bin/env bash
# Fuzzes the readers of the files the game takes from outside (libFuzzer with
# AddressSanitizer and UndefinedBehaviorSanitizer): the save file reader from the seed
# files in fuzz/corpus/ini, and the art pack reader from the small packs in
# fuzz/corpus/pack.
#
#   scripts/fuzz.sh [BUILD]          a bounded run for the test command (50000 inputs of
#                                    each target, seed 1)
#   scripts/fuzz.sh --long [BUILD]   a long run of each target, an hour by default
#                                    (SILKWARD_FUZZ_SECONDS), on all cores; the inputs it
#                                    finds are kept in BUILD/fuzz-corpus/TARGET
#
# BUILD is the build folder (default build). A failing input is written into it as crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
long=0
if [ "${1:-}" = "--long" ]; then
  long=1
  shift
fi
build="${1:-build}"
# target, seed folder, longest input tried in the bounded run
targets=("ini fuzz/corpus/ini 4096" "pack fuzz/corpus/pack 8192")
for t in "${targets[@]}"; do
  set -- $t
  if [ ! -x "$build/fuzz_$1" ]; then
    echo "fuzz.sh: $build/fuzz_$1 is missing; build $build first (the fuzz targets need clang)" >&2
    exit 1
  fi
done

found="$(mktemp -d)"
trap 'rm -rf "$found"' EXIT
for t in "${targets[@]}"; do
  set -- $t
  fuzzer="$build/fuzz_$1"
  if [ "$long" -eq 1 ]; then
    mkdir -p "$build/fuzz-corpus/$1"
    "$fuzzer" -max_total_time="${SILKWARD_FUZZ_SECONDS:-3600}" -jobs="${JOBS:-$(nproc)}" -workers="${JOBS:-$(nproc)}" \
      -artifact_prefix="$build/" -print_final_stats=1 "$build/fuzz-corpus/$1" "$2"
    continue
  fi
  mkdir -p "$found/$1"
  status=0
  "$fuzzer" -runs="${SILKWARD_FUZZ_RUNS:-50000}" -seed=1 -max_len="$3" -artifact_prefix="$build/" \
    -print_final_stats=1 "$found/$1" "$2" >"$found/$1.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$found/$1.log" >&2
    exit "$status"
  fi
  echo "fuzz_$1:"
  grep -E '^(Done|stat::number_of_executed_units)' "$found/$1.log"
done
