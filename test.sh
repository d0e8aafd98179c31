#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; the
# browser build's tests too when build-web/ is there (./web.sh builds it).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/build.sh
web=0
./tests/web/run.sh || web=$?
jobs=$(nproc 2>/dev/null || echo 2)
(cd build && ctest --output-on-failure -j "$jobs" "$@")
exit "$web"
