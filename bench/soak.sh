#!/usr/bin/env bash
# Soak: a long headless run with the autopilot, printing the scene's object
# count and the process's resident memory as the run goes. Both must stay
# flat once the pools are built.
#
#   bench/soak.sh [GAME_SECONDS] [EVERY]    default: 36000 (10 hours) and 1800
#
# The data directory is fresh each time, with a second map owned and portals
# unlocked so that every kind of pickup is on the road.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-36000}
every=${2:-1800}
program=build/tarmac-run
[ -x "$program" ] || ./scripts/build.sh tarmac-run >/dev/null

data=$(mktemp -d)
script=$(mktemp)
trap 'rm -rf "$data" "$script"' EXIT
echo "0 unlock-map 2" >"$script"

field() { sed -n "s/.*\"$1\":\([-0-9.]*\).*/\1/p"; }

fifo="$data/lines"
mkfifo "$fifo"
"$program" --headless --quiet --autopilot --seed 1 --seconds "$seconds" --report-every "$every" \
  --data-dir "$data" --script "$script" >"$fifo" &
pid=$!

printf '%10s %10s %9s %9s %8s %8s %8s\n' game_s wall_s objects rss_kib crashes distance balance
last=""
while IFS= read -r line; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo "-")
  printf '%10s %10s %9s %9s %8s %8s %8s\n' \
    "$(echo "$line" | field game_seconds)" "$(echo "$line" | field wall_seconds)" \
    "$(echo "$line" | field objects)" "${rss:--}" "$(echo "$line" | field crashes)" \
    "$(echo "$line" | field distance)" "$(echo "$line" | field balance)"
  last=$line
done <"$fifo"
wait "$pid"
echo "last line: $last"
