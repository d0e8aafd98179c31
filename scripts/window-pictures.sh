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
. scripts/pictures.sh

# name, game time of the picture, script lines
pictures=(
  "loading|0.6|"
  "lobby|2.3|1.9 show WindowLobby/ButtonRate;2 key down Down;2.05 key up Down"
  "start|2.4|2 click WindowLobby/Button_RunGame"
  "rate|2.3|2 show WindowRate"
  "rateapp|2.3|2 show WindowRateApp"
  "share|2.3|2 show WindowShare"
)
draw_pictures window
