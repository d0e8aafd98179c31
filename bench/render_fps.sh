#!/usr/bin/env bash
# Frames per second of the renderer at 1280x720 with the full road, beside the
# empty clear-and-swap frame and the frame of one and two full-screen layers
# (the floor of any picture) and of one layer cut into 20,000 triangles (what
# small triangles cost), in software GL (llvmpipe with two threads, as
# on a two-core machine) under Xvfb. Usage: bench/render_fps.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
# The window takes its default samples per pixel (see msaa in the table).
# With DISPLAY set (an Xvfb of your own) it draws there, else on a new Xvfb.
args=(--benchmark_filter="${FILTER:-BM_EmptyFrame|BM_LayersFrame|BM_FullRoadFrame}" --benchmark_min_time="${MIN_TIME:-3}"
      --benchmark_counters_tabular=true)
if [ -n "${DISPLAY:-}" ]; then
  exec "$build/bench/tarmac-bench" "${args[@]}"
fi
exec xvfb-run -a -s "-screen 0 1280x720x24" "$build/bench/tarmac-bench" "${args[@]}"
