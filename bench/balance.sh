#!/usr/bin/env bash
# The balance report: the autopilot plays several seeds for a few hours of
# game time each (headless; the local clock advances with game time, so the
# hourly bonus and the free-coins cool-down come round) and the table tells
# whether prices and rewards make sense: distance per run, coins per hour by
# source, and the hour at which each car and map was owned.
#   bench/balance.sh [hours] [seeds...]     (default: 3 hours, seeds 1 2 3)
set -euo pipefail
cd "$(dirname "$0")/.."
hours=${1:-3}
shift || true
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1 2 3)
game=${TR_GAME:-build/tarmac-run}
[ -x "$game" ] || ./scripts/build.sh tarmac-run >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds=$(python3 -c "print(int(float('$hours') * 3600))")
for seed in "${seeds[@]}"; do
  mkdir -p "$work/$seed"
  # Every minute a report line, for the distance of each run.
  "$game" --headless --autopilot --seconds "$seconds" --seed "$seed" --data-dir "$work/$seed" \
    --report-every 5 >"$work/$seed.jsonl" 2>/dev/null &
done
wait
python3 - "$hours" "$work" "${seeds[@]}" <<'PY'
import json, sys
hours, work, seeds = float(sys.argv[1]), sys.argv[2], sys.argv[3:]

def pct(xs, p):
    xs = sorted(xs)
    if not xs:
        return 0
    k = (len(xs) - 1) * p / 100.0
    lo, hi = int(k), min(int(k) + 1, len(xs) - 1)
    return xs[lo] + (xs[hi] - xs[lo]) * (k - lo)

runs, sources, owned = [], {}, {}
for seed in seeds:
    lines = [json.loads(l) for l in open(f"{work}/{seed}.jsonl") if l.startswith("{")]
    # A run's distance is the last one shown before the next run starts.
    last, lastRuns = None, 0
    for d in lines:
        n = d.get("autopilot", {}).get("runs", 0)
        if n != lastRuns and last is not None and lastRuns > 0:
            runs.append(last)
        lastRuns = n
        last = d.get("distance", 0)
    end = lines[-1]
    o = end["offers"]
    for k, v in o["coins"].items():
        sources.setdefault(k, []).append(v / hours)
    for kind in ("car", "map"):
        for i, h in enumerate(o[f"{kind}_owned_hour"], start=1):
            owned.setdefault(f"{kind} {i}", []).append(h)

print(f"Balance over {len(seeds)} seeds x {hours:g} h of game time, {len(runs)} runs")
print()
print("| distance per run (m) | 10th percentile | median | 90th percentile |")
print("|---|---|---|---|")
print(f"| | {pct(runs, 10):.0f} | {pct(runs, 50):.0f} | {pct(runs, 90):.0f} |")
print()
print("| coins per hour | " + " | ".join(sources) + " |")
print("|---" * (len(sources) + 1) + "|")
print("| median of seeds | " + " | ".join(f"{pct(v, 50):.0f}" for v in sources.values()) + " |")
print()
print("| item | hour owned (median of seeds; - : not within the time) |")
print("|---|---|")
for item, hs in owned.items():
    if item in ("car 1", "map 1"):
        continue
    got = [h for h in hs if h >= 0]
    shown = f"{pct(got, 50):.2f}" if len(got) * 2 > len(hs) else "-"
    print(f"| {item} | {shown} ({len(got)}/{len(hs)} seeds) |")
PY
