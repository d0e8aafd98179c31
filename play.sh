#!/usr/bin/env bash
# Installs what is missing, builds the game in Release into build/ and starts it.
# Flags are passed to the game: ./play.sh --help lists them.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/build.sh tarmac-run
exec ./build/tarmac-run "$@"
