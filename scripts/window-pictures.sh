#!/usr/bin/env bash
# Draws docs/window-<name>-<size>.png: each window of the run's loop, at a
# desktop's 1280x720 and an upright phone's 720x1600, through the game's own
# screenshot mode and a script that opens the window the way a player would
# (or shows it, for the ones a purchase or a later launch opens).
#   ./scripts/window-pictures.sh [build/tarmac-run]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/tarmac-run}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name, game time of the picture, script lines
pictures=(
  "loading|0.6|"
  "lobby|2.3|1.9 show WindowLobby/ButtonRate;2 key down Down;2.05 key up Down"
  "start|2.4|2 click WindowLobby/Button_RunGame"
  "rate|2.3|2 show WindowRate"
  "rateapp|2.3|2 show WindowRateApp"
  "share|2.3|2 show WindowShare"
)
for p in "${pictures[@]}"; do
  IFS='|' read -r name at lines <<<"$p"
  tr ';' '\n' <<<"$lines" >"$work/$name.txt"
  for size in 1280x720 720x1600; do
    "$game" --screenshot "docs/window-$name-$size.png" --at "$at" --size "$size" --seed 3 \
      --script "$work/$name.txt" >/dev/null 2>&1
    echo "docs/window-$name-$size.png"
  done
done
