#!/usr/bin/env bash
# Draws docs/languages/<window>-<language>-<size>.png: the lobby, the garage,
# the crash window and the settings panel in English, Russian, Arabic and
# Japanese (the English settings as docs/settings-<size>.png), at a desktop's 1280x720 and an
# upright phone's 720x1600, through the game's own screenshot mode and a
# script that picks the language in the settings' list as a player would.
#   ./scripts/language-pictures.sh [build/tarmac-run]
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/tarmac-run}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# window, game time, seed, extra flags, script lines (;-separated)
shots=(
  "lobby|3|3||0.1 language %s"
  "garage|3|4||0.5 language %s;1.7 click WindowLobby/Button_RunGame;1.8 click WindowStart/SkipWindow;2.5 garage"
  "crash|32.8|4|--empty-road|0 obstacle 0 800;0.5 language %s;1.7 click WindowLobby/Button_RunGame;1.8 click WindowStart/SkipWindow;2 coins 35"
  "settings|3.2|4||0.5 language %s;1.7 click WindowLobby/Button_RunGame;1.8 click WindowStart/SkipWindow;2.5 garage;2.7 click WindowMenu/ButtonSettings"
)
draw() {  # out-file at seed flags lines size
  tr ';' '\n' <<<"$5" >"$work/script.txt"
  # shellcheck disable=SC2086
  "$game" --screenshot "$1" --at "$2" --seed "$3" $4 --size "$6" --script "$work/script.txt" >/dev/null 2>&1
  echo "$1"
}
for s in "${shots[@]}"; do
  IFS='|' read -r name at seed flags lines <<<"$s"
  for lang in English Russian Arabic Japanese; do
    # shellcheck disable=SC2059
    script=$(printf "$lines" "$lang")
    low=$(tr '[:upper:]' '[:lower:]' <<<"$lang")
    for size in 1280x720 720x1600; do
      out="docs/languages/$name-$low-$size.png"
      if [ "$name" = settings ] && [ "$lang" = English ]; then out="docs/settings-$size.png"; fi
      draw "$out" "$at" "$seed" "$flags" "$script" "$size"
    done
  done
done
