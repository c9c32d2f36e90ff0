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
python3 "$root/tools/startup-steps.py" "$work" "$runs" "$target"
