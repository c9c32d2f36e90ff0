#!/usr/bin/env bash
# Measures the game as a desktop program, in a window under Xvfb and headless:
#   start-up   each start-up step's time (--verbose), the median of several runs;
#   idle CPU   the process's CPU use while the home page waits for a touch, before and after its
#              decorations come to rest;
#   shots      with --shots DIR: the window at 540x960, at 1280x720 and fullscreen (xdotool, openbox).
#
#   tools/desktop-check.sh [--exe PATH] [--runs N] [--shots DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/release/tovara"
runs=7
shots=""
while (($#)); do
  case "$1" in
    --exe) exe=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    *) echo "usage: $0 [--exe PATH] [--runs N] [--shots DIR]" >&2; exit 2 ;;
  esac
done
[[ -x "$exe" ]] || { echo "desktop-check: no executable at $exe (build it first)" >&2; exit 2; }
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "desktop-check: $tool is missing (tools/setup.sh)" >&2; exit 2; }
done
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null

# A display of our own.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
echo "desktop-check: Xvfb on $DISPLAY, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# A player who has won level 1: later launches open the home scene, which then waits for a touch.
rm -rf "$work/idle"
"$exe" --headless --data-dir "$work/idle" --script "$root/tools/demo.txt" >/dev/null 2>&1

# Start-up to the home scene's first frame: each step's median over the runs.
startup() { # label, extra args...
  local label=$1; shift
  for i in $(seq "$runs"); do
    rm -rf "$work/data"
    cp -r "$work/idle" "$work/data"
    "$exe" --verbose --frames 120 --data-dir "$work/data" "$@" 2>&1 >/dev/null | grep '^start-up:' >"$work/run-$i"
  done
  echo "start-up, $label (median of $runs runs, ms):"
  python3 "$root/tools/startup-steps.py" "$work" "$runs"
}
startup "headless" --headless
startup "window under Xvfb"

# Idle CPU: the home page waiting for a touch (the day's free hint on offer, its glow turning).
# The first seconds count while the page's decorations still move; after ten seconds without the
# player they rest and the page stops drawing.
idle_cpu() { # args...
  "$exe" "$@" >/dev/null 2>&1 &
  local pid=$!
  pids+=("$pid")
  local hz a b c d
  hz=$(getconf CLK_TCK)
  ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
  sleep 4 # start-up and the page's entrance
  a=$(ticks)
  sleep 5
  b=$(ticks)
  sleep 4 # the decorations come to rest at ten seconds
  c=$(ticks)
  sleep 10
  d=$(ticks)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "idle CPU, window, home page waiting for a touch:"
  echo "  seconds 4-9, decorations moving: $(python3 -c "print(f'{($b - $a) / $hz / 5 * 100:.1f}')") % of one core"
  echo "  seconds 13-23, at rest:          $(python3 -c "print(f'{($d - $c) / $hz / 10 * 100:.1f}')") % of one core"
}
idle_cpu --data-dir "$work/idle"

if [[ -n "$shots" ]]; then
  mkdir -p "$shots"
  # A window manager makes fullscreen real: without one the X window keeps its size while the
  # game is told it covers the screen.
  command -v openbox >/dev/null || { echo "desktop-check: openbox is missing (tools/setup.sh)" >&2; exit 2; }
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1
  # The home page after the day's free hint is collected: 540x960, then 1280x720, then fullscreen.
  printf 'wait 3\npress CollectButton\nwait 2.5\nscreenshot %s\nwait 2.5\nscreenshot %s\nwait 2.5\nscreenshot %s\nwait 0.5\n' \
    "$work/tall.png" "$work/wide.png" "$work/full.png" >"$work/shots.txt"
  waitfor() { for _ in $(seq 300); do [[ -s "$1" ]] && return 0; sleep 0.1; done; return 1; }
  rm -rf "$work/shots-data"
  cp -r "$work/idle" "$work/shots-data"
  "$exe" --data-dir "$work/shots-data" --size 540x960 --script "$work/shots.txt" >/dev/null 2>&1 &
  pids+=($!)
  waitfor "$work/tall.png"
  win=$(xdotool search --name '^Tovara$' | head -1)
  xdotool windowsize "$win" 1280 720
  waitfor "$work/wide.png"
  xdotool windowactivate --sync "$win" key F11
  waitfor "$work/full.png"
  sleep 1
  for n in tall:window-540x960 wide:window-1280x720 full:fullscreen; do
    pngquant --force --quality 60-85 --output "$shots/${n#*:}.png" "$work/${n%%:*}.png" 2>/dev/null ||
      cp "$work/${n%%:*}.png" "$shots/${n#*:}.png"
  done
  file "$shots"/window-540x960.png "$shots"/window-1280x720.png "$shots"/fullscreen.png
fi
