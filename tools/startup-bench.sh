#!/usr/bin/env bash
# Start-up time, headless: from process start to the first presented frame of the home scene
# (a player who has won level 1 starts there), as the median of several runs, with the time of
# each start-up step. Target: under 400 ms.
#
#   tools/startup-bench.sh [--exe PATH] [--runs N] [--target MS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/release/tovara"
runs=9
target=400
while (($#)); do
  case "$1" in
    --exe) exe=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --target) target=$2; shift 2 ;;
    *) echo "usage: $0 [--exe PATH] [--runs N] [--target MS]" >&2; exit 2 ;;
  esac
done
[[ -x "$exe" ]] || { echo "startup-bench: no executable at $exe (build it first)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

# A player who has won level 1: later launches open the home scene.
"$exe" --headless --data-dir "$work/data" --script "$root/tools/demo.txt" >/dev/null 2>&1
for i in $(seq "$runs"); do
  # The save stays; the log file of the last run goes, so every run writes a fresh one.
  "$exe" --headless --verbose --frames 240 --data-dir "$work/data" 2>&1 >/dev/null | grep '^start-up:' >"$work/run-$i"
  grep -q 'first frame of HomeScene' "$work/run-$i" || {
    echo "startup-bench: run $i never reached the home scene:" >&2
    cat "$work/run-$i" >&2
    exit 1
  }
done
echo "start-up to the home scene, headless, median of $runs runs (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
python3 - "$work" "$runs" "$target" <<'PY'
import re, statistics, sys
work, runs, target = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
steps, order = {}, []
for i in range(1, runs + 1):
    for line in open(f"{work}/run-{i}"):
        m = re.match(r"start-up: (.+?)\s+(-?[\d.]+) ms(?:\s+at\s+([\d.]+) ms)?", line)
        if not m:
            continue
        name = m.group(1)
        if name not in steps:
            steps[name] = ([], [])
            order.append(name)
        steps[name][0].append(float(m.group(2)))
        if m.group(3):
            steps[name][1].append(float(m.group(3)))
print(f"  {'step':34s} {'own ms':>8s} {'at ms':>8s}")
for name in order:
    own, at = steps[name]
    tail = f" {statistics.median(at):8.1f}" if at else ""
    print(f"  {name:34s} {statistics.median(own):8.1f}{tail}")
home = statistics.median(steps["first frame of HomeScene"][1])
spread = steps["first frame of HomeScene"][1]
print(f"home scene's first frame: {home:.1f} ms (runs {min(spread):.1f} .. {max(spread):.1f}), target {target:.0f} ms: "
      + ("met" if home < target else "MISSED"))
sys.exit(0 if home < target else 1)
PY
