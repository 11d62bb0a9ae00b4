#!/usr/bin/env bash
# Fuzzes the save file reader (libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer),
# starting from the seed files in fuzz/corpus/ini.
#
#   scripts/fuzz.sh [BUILD]          a bounded run for the test command (50000 inputs, seed 1)
#   scripts/fuzz.sh --long [BUILD]   a long run, an hour by default (SILKWARD_FUZZ_SECONDS), on all
#                                    cores; the inputs it finds are kept in BUILD/fuzz-corpus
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
fuzzer="$build/fuzz_ini"
if [ ! -x "$fuzzer" ]; then
  echo "fuzz.sh: $fuzzer is missing; build $build first (the fuzz target needs clang)" >&2
  exit 1
fi

if [ "$long" -eq 1 ]; then
  mkdir -p "$build/fuzz-corpus"
  exec "$fuzzer" -max_total_time="${SILKWARD_FUZZ_SECONDS:-3600}" -jobs="${JOBS:-$(nproc)}" -workers="${JOBS:-$(nproc)}" \
    -artifact_prefix="$build/" -print_final_stats=1 "$build/fuzz-corpus" fuzz/corpus/ini
fi

found="$(mktemp -d)"
trap 'rm -rf "$found"' EXIT
status=0
"$fuzzer" -runs="${SILKWARD_FUZZ_RUNS:-50000}" -seed=1 -max_len=4096 -artifact_prefix="$build/" \
  -print_final_stats=1 "$found" fuzz/corpus/ini >"$found/log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  cat "$found/log" >&2
  exit "$status"
fi
grep -E '^(Done|stat::number_of_executed_units)' "$found/log"
