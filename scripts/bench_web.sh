#!/usr/bin/env bash
# The phone's frame, start-up and download budgets of the web version, in Debian's
# headless Chromium with the CPU throttled (not part of the tests). Builds the site
# with scripts/web.sh --no-serve only when build-web/site/ is missing; prints each
# figure beside its goal, writes build-web/bench/web-budgets.json and
# docs/web/budgets.md, and exits non-zero when a figure misses its goal.
# SILKWARD_SITE measures another built site instead.
#
#   scripts/bench_web.sh [--runs N] [--only WALK[,WALK]] [--rates 4,6] [--parallel]
set -euo pipefail
cd "$(dirname "$0")/.."
case "${1:-}" in -h|--help) sed -n '2,9p' "$0"; exit 0 ;; esac
if [ -z "${SILKWARD_SITE:-}" ]; then
  [ -f build-web/site/index.html ] || scripts/web.sh --no-serve
  export SILKWARD_SITE="$PWD/build-web/site"
fi
# The browser driver the web tests install, installed again only when its lock file changes.
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.silkward-lock 2>/dev/null; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error && cp package-lock.json node_modules/.silkward-lock)
fi
exec node bench/web/budgets.mjs "$@"
