#!/usr/bin/env bash
# Retakes the pictures of the run in docs/ from the current build, through
# the game's own screenshot mode at its default samples per pixel (the
# window's default on a GPU): every map at a desktop's 1280x720
# (docs/map-NN.png) and an upright phone's 720x1600 (docs/map-NN-720x1600.png),
# the crash moment (docs/crash.png, docs/crash-720x1600.png) and the ghost car
# (docs/ghost.png).
#   ./scripts/look-pictures.sh [build/tarmac-run]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/tarmac-run}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shot FILE ARGS...: one picture; a failure stops the script with the game's code.
shot() {
  local file=$1 rc=0
  shift
  "$game" --screenshot "$file" --quiet "$@" >/dev/null 2>"$work/err" || rc=$?
  if [ "$rc" -ne 0 ]; then
    echo "look-pictures: $file failed:" >&2
    cat "$work/err" >&2
    exit "$rc"
  fi
  echo "$file"
}

# The autopilot drives 20 s into each map.
for n in 1 2 3 4 5 6 7 8 9 10; do
  nn=$(printf '%02d' "$n")
  shot "docs/map-$nn.png" --at 20 --autopilot --seed 7 --map "$n"
  shot "docs/map-$nn-720x1600.png" --at 20 --autopilot --seed 7 --map "$n" --size 720x1600
done

# The crash: a player who taps through the lobby and drives straight into
# the traffic, caught as the wreck bursts.
printf '%s\n' "1.7 click WindowLobby/Button_RunGame" "1.8 click WindowStart/SkipWindow" >"$work/crash.txt"
shot docs/crash.png --at 6.45 --seed 3 --script "$work/crash.txt"
shot docs/crash-720x1600.png --at 6.45 --seed 3 --script "$work/crash.txt" --size 720x1600

# The ghost: the autopilot's run half a second after it picks one up.
shot docs/ghost.png --at 52.5 --autopilot --seed 7
