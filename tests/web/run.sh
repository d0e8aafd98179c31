#!/usr/bin/env bash
# The browser build's tests (headless Chromium), or one line saying why they
# are skipped: they need build-web/ (./web.sh), which CI does not build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TR_WEB_BUILD:-$here/../../build-web}
if [ ! -f "$build/index.html" ]; then
  echo "web tests skipped: no browser build in build-web/ (./web.sh builds it)"
  exit 0
fi
"$here/../../scripts/deps.sh" chromium
if [ ! -d "$here/node_modules/playwright-core" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --silent)
fi
cd "$here" && node --test --test-concurrency=1 web.test.mjs
