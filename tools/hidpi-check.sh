#!/usr/bin/env bash
# A manual check, not one of the tests: the game on a high-DPI screen. A Wayland desktop (weston,
# in a window on Xvfb) runs at scale 2, so the game's window of 540x960 points has a drawable of
# 1080x1920 pixels. It checks that the game draws at the drawable's size, and that a click lands
# where the player sees it: a click on the Collect button of the day's free hint collects it.
#
#   tools/hidpi-check.sh [--exe PATH] [--shots DIR]
#
# With --shots, the page before and after the click go to DIR/hidpi-before.png, DIR/hidpi-after.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe="$root/build/release/tovara"
shots=""
while (($#)); do
  case "$1" in
    --exe) exe=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    *) echo "usage: $0 [--exe PATH] [--shots DIR]" >&2; exit 2 ;;
  esac
done
[[ -x "$exe" ]] || { echo "hidpi-check: no executable at $exe (build it first)" >&2; exit 2; }
for tool in Xvfb weston xdotool python3; do
  command -v "$tool" >/dev/null || { echo "hidpi-check: $tool is missing (tools/setup.sh)" >&2; exit 2; }
done
fail() { echo "hidpi-check: $*" >&2; exit 1; }
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
points_w=540 points_h=960 scale=2
pixels_w=$((points_w * scale)) pixels_h=$((points_h * scale))

# A player who has won level 1: the next launch offers the day's free hint on the home page.
"$exe" --headless --data-dir "$work/data" --script "$root/tools/demo.txt" >/dev/null 2>&1 ||
  fail "the headless demo failed"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 $((pixels_w + 100))x$((pixels_h + 100))x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
# The kiosk shell gives the game the whole output: 540x960 points at scale 2.
weston --backend=x11-backend.so --shell=kiosk-shell.so --scale=$scale --width=$points_w --height=$points_h \
  --socket=tovara-hidpi --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -S "$XDG_RUNTIME_DIR/tovara-hidpi" ]] && break; sleep 0.1; done
[[ -S "$XDG_RUNTIME_DIR/tovara-hidpi" ]] || fail "weston did not start: $(tail -3 "$work/weston.log")"
sleep 1

printf 'wait 2\nscreenshot %s\nwait 4\nstate\nscreenshot %s\n' "$work/before.png" "$work/after.png" >"$work/click.txt"
WAYLAND_DISPLAY=tovara-hidpi SDL_VIDEODRIVER=wayland "$exe" --data-dir "$work/data" --size ${points_w}x${points_h} \
  --script "$work/click.txt" >"$work/state.txt" 2>"$work/game.err" &
game=$!
pids+=("$game")
for _ in $(seq 200); do [[ -s "$work/before.png" ]] && break; sleep 0.1; done
[[ -s "$work/before.png" ]] || fail "the game drew nothing: $(tail -3 "$work/game.err")"
log=$(cat "$work/data/log.txt")
grep -q "window: .* renderer, ${pixels_w}x${pixels_h} pixels" <<<"$log" ||
  fail "the game did not draw at the drawable's ${pixels_w}x${pixels_h}: $(grep 'window:' <<<"$log")"
echo "hidpi-check: a window of ${points_w}x${points_h} points draws $(grep -o 'window: .* pixels' <<<"$log" | head -1)"

# The Collect button sits at the middle of the page, 77 % of the way down. The compositor's
# window, at the display's top-left corner, shows the drawable's pixels one to one.
x=$((pixels_w / 2)) y=$((pixels_h * 77 / 100))
xdotool mousemove "$x" "$y" sleep 0.2 click 1
wait "$game" || fail "the game failed: $(tail -3 "$work/game.err")"
python3 - "$work/state.txt" <<'EOF' || fail "the click at pixel ($x, $y) did not collect the free hint (has the page moved?)"
import json, sys
s = json.loads([l for l in open(sys.argv[1]) if l.startswith("{")][-1])
sys.exit(0 if s["dailyReward"] is None and "PlayLevelButton" in s["buttons"] else 1)
EOF
echo "hidpi-check: a click at pixel ($x, $y), point ($((x / scale)), $((y / scale))), pressed Collect"
if [[ -n "$shots" ]]; then
  mkdir -p "$shots"
  for n in before after; do
    pngquant --force --quality 60-85 --output "$shots/hidpi-$n.png" "$work/$n.png" 2>/dev/null ||
      cp "$work/$n.png" "$shots/hidpi-$n.png"
  done
  file "$shots"/hidpi-before.png "$shots"/hidpi-after.png
fi
