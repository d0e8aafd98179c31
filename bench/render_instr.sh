#!/usr/bin/env bash
# Instructions a frame of the renderer at 1280x720 in software GL (llvmpipe
# with two rasteriser threads), counted by callgrind over a few frames after
# the warm-up: the full road on each map and the empty clear-and-swap frame.
# Unlike bench/render_fps.sh's rates the counts do not wander with the
# machine's load, so a change to the renderer or the scenery can be judged
# from one run. Columns: every thread; the main thread (the game, vertex
# shading, triangle set-up); the two rasteriser threads; and main +
# rasteriser / 2, what a frame waits for when the rasterisers share the work.
# Usage: bench/render_instr.sh [build dir] [maps...]   (FRAMES=6, JOBS=4)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
maps=("$@")
[ ${#maps[@]} -gt 0 ] || maps=(empty 1 2 3 4 5 6 7 8 9 10)
command -v valgrind >/dev/null || { echo "render_instr.sh: needs valgrind (bash scripts/deps.sh valgrind)" >&2; exit 2; }
[ -x "$build/bench/tarmac-bench" ] || { echo "render_instr.sh: no $build/bench/tarmac-bench; build first" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$build" "${maps[@]}"
fi
export LP_NUM_THREADS=2 ALSOFT_DRIVERS=null TARMAC_COUNT_FRAMES=${FRAMES:-6}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One map: the whole process, and the main thread alone, side by side.
count() {
  local map=$1 filter
  if [ "$map" = empty ]; then filter='BM_EmptyFrame'; else filter="BM_FullRoadFrame/$map/100/"; fi
  valgrind --tool=callgrind --callgrind-out-file="$work/all.$map.%p" "$build/bench/tarmac-bench" \
    --benchmark_filter="$filter" >"$work/log.all.$map" 2>&1 &
  valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$work/main.$map.%p" "$build/bench/tarmac-bench" \
    --benchmark_filter="$filter" >"$work/log.main.$map" 2>&1 &
  wait
}
sum() { grep -l "Trigger: Client Request: counted frames" "$work"/$1.$2.* 2>/dev/null | xargs -r grep -h "^totals:" | awk '{s += $2} END {print s + 0}'; }
export -f count
export build work
printf '%s\n' "${maps[@]}" | xargs -P "${JOBS:-4}" -I{} bash -c 'count {}'
printf '| %-6s | %10s | %10s | %10s | %14s |\n' map all main rasteriser "main + rast/2"
printf '|--------|------------|------------|------------|----------------|\n'
for map in "${maps[@]}"; do
  all=$(sum all "$map"); main=$(sum main "$map")
  if [ "$all" -eq 0 ]; then echo "render_instr.sh: nothing counted for $map:" >&2; tail -3 "$work/log.all.$map" >&2; continue; fi
  awk -v m="$map" -v a="$all" -v t="$main" -v f="$TARMAC_COUNT_FRAMES" 'BEGIN {
    r = a - t; printf "| %-6s | %9.1fM | %9.1fM | %9.1fM | %13.1fM |\n", m, a / f / 1e6, t / f / 1e6, r / f / 1e6, (t + r / 2) / f / 1e6 }'
done
