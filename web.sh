#!/usr/bin/env bash
# The browser build (WebAssembly, emscripten):
#   ./web.sh              installs what is missing, builds build-web/
#   ./web.sh serve [PORT] serves build-web/ on http://127.0.0.1:PORT/ (default 8080)
# The libraries are built once from Debian's source packages and cached
# (scripts/web-deps.sh); later builds only compile the game.
set -euo pipefail
cd "$(dirname "$0")"
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
case "${1:-build}" in
  serve)
    [ -f build-web/index.html ] || { echo "no build-web/index.html: run ./web.sh first" >&2; exit 1; }
    exec node web/serve.mjs build-web "${2:-8080}" ;;
  build) ;;
  *) echo "usage: ./web.sh [serve [PORT]]" >&2; exit 2 ;;
esac
./scripts/deps.sh emscripten tcl dpkg-dev
deps=$(./scripts/web-deps.sh | tail -1)
if [ ! -f build-web/CMakeCache.txt ] || ! grep -q "TR_WEB_DEPS:PATH=$deps\$" build-web/CMakeCache.txt; then
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTR_BUILD_TESTS=OFF -DTR_BUILD_BENCH=OFF -DTR_WEB_DEPS="$deps" >/dev/null
fi
cmake --build build-web --target tarmac-run
echo "built build-web/index.html; ./web.sh serve serves it"
