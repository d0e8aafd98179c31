#!/usr/bin/env bash
# How well the autopilot drives: SEEDS headless runs of SECONDS each, four at
# a time, and the distance of every run that ended in a crash (the run's
# "distance" just before the crash count grew). Prints the crashes, the
# median distance between crashes and the mean wall time per frame.
#
#   bench/autopilot_drive.sh [PROGRAM] [SEEDS] [SECONDS]   default: build/tarmac-run 20 600
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/tarmac-run}
seeds=${2:-20}
seconds=${3:-600}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for seed in $(seq 1 "$seeds"); do
  echo "$seed"
done | xargs -P 4 -I{} sh -c "'$program' --headless --quiet --autopilot --seed {} --seconds $seconds \
  --report-every 0.5 --data-dir '$work/data-{}' > '$work/seed-{}.jsonl'"

python3 - "$work" "$seeds" <<'PY'
import json, statistics, sys, glob
work, seeds = sys.argv[1], int(sys.argv[2])
runs, crashes, frames, wall = [], 0, 0, 0.0
for seed in range(1, seeds + 1):
    lines = [json.loads(l) for l in open(f"{work}/seed-{seed}.jsonl") if l.startswith("{")]
    last = None
    for l in lines:
        if last is not None and l["crashes"] > last["crashes"]:
            runs.append(last["distance"])
        last = l
    crashes += lines[-1]["crashes"]
    frames += lines[-1]["frames"]
    wall += lines[-1]["wall_seconds"]
median = statistics.median(runs) if runs else float("nan")
print(f"seeds {seeds}  crashes {crashes}  runs ended by a crash {len(runs)}  "
      f"median distance between crashes {median:.0f} m  wall per frame {wall / frames * 1e6:.1f} us")
PY
