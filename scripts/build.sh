#!/usr/bin/env bash
# Configures build/ once (Release) and builds the given targets (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
werror=OFF
[ -n "${CI:-}" ] && werror=ON
if [ ! -f build/CMakeCache.txt ] || ! grep -q "TR_WERROR:BOOL=$werror" build/CMakeCache.txt; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTR_WERROR=$werror >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build build --target "$@"
else
  cmake --build build
fi
