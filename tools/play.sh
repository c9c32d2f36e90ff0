#!/usr/bin/env bash
# Sets up, builds and runs the game. Without a display it runs the headless demo instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVARA_BENCH=OFF >/dev/null
cmake --build "$build" --target tovara
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  shot="$root/build/demo.png"
  echo "No display found: running the headless demo instead; its screenshot goes to $shot"
  demo_data=$(mktemp -d)
  trap 'rm -rf "$demo_data"' EXIT
  "$build/tovara" --headless --data-dir "$demo_data" --script "$root/tools/demo.txt" --screenshot "$shot" "$@" >/dev/null
  echo "Demo finished: $shot"
  exit 0
fi
exec "$build/tovara" "$@"
