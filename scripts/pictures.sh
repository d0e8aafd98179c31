# shellcheck shell=bash disable=SC2154
# Sourced by the picture scripts, from the checkout's root with `game` and
# `work` set: draw_pictures PREFIX [ARGS...] draws docs/PREFIX-<name>-<size>.png
# for each "name|game time|script lines (;-separated)" of the array
# `pictures`, at a desktop's 1280x720 and an upright phone's 720x1600,
# through the game's own screenshot mode, ARGS passed on to the game.
# A picture that fails calls picture_failed RC NAME SIZE: by default the
# script stops with the game's code.
picture_failed() { exit "$1"; }

draw_pictures() {
  local prefix=$1 p name at lines size
  shift
  for p in "${pictures[@]}"; do
    IFS='|' read -r name at lines <<<"$p"
    tr ';' '\n' <<<"$lines" >"$work/$name.txt"
    for size in 1280x720 720x1600; do
      "$game" --screenshot "docs/$prefix-$name-$size.png" --at "$at" --size "$size" --seed 3 \
        "$@" --script "$work/$name.txt" >/dev/null 2>&1 || picture_failed "$?" "$name" "$size"
      echo "docs/$prefix-$name-$size.png"
    done
  done
}
