#!/usr/bin/env bash
# Builds the web version of the game into build-web/site/ (one folder of static files)
# and serves it on 127.0.0.1, port 8080 unless --port N; --no-serve only builds.
# The art and sounds are baked by the native build (in build/, or --native DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080 serve=1 native=build
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --no-serve) serve=0; shift ;;
    --native) native="${2:?--native needs a folder}"; shift 2 ;;
    -h|--help) sed -n '2,4p' "$0"; exit 0 ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port wants a number" >&2; exit 2 ;; esac

scripts/setup.sh
jobs="${JOBS:-$(nproc)}"
# Debian's emcc runs its JavaScript tools with the system's node modules (acorn).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# The page's bundler and the benchmark's tools from npm, installed again only when
# their lock file changes.
if ! cmp -s tools/web/package-lock.json tools/web/node_modules/.silkward-lock 2>/dev/null; then
  (cd tools/web && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.silkward-lock)
fi

cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$native" -j"$jobs" --target assets sounds
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSILKWARD_NATIVE_BUILD="$(cd "$native" && pwd)" >/dev/null
cmake --build build-web -j"$jobs"

if [ "$serve" = 1 ]; then
  exec node tools/web/serve.mjs build-web/site "$port"
fi
echo "Built build-web/site/"
