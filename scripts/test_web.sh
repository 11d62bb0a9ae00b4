#!/usr/bin/env bash
# Builds the web version and tests it in Debian's headless Chromium with a phone's
# viewport and touch, and against the native headless game of the given build
# folder (default build/).
set -euo pipefail
cd "$(dirname "$0")/.."
native="${1:-build}"
scripts/web.sh --no-serve --native "$native"
cmake --build "$native" -j"${JOBS:-$(nproc)}" --target silkward
# The browser driver from npm, installed again only when its lock file changes.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.silkward-lock 2>/dev/null; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.silkward-lock)
fi
SILKWARD_NATIVE="$(cd "$native" && pwd)/silkward" SILKWARD_SITE="$PWD/build-web/site" \
  node --test tests/web/web.test.mjs tests/web/save.test.mjs tests/web/site.test.mjs tests/web/update.test.mjs \
  tests/web/dense.test.mjs
