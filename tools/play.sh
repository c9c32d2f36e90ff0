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
  exec "$build/tovara" --headless --frames 240 --screenshot "$shot" "$@"
fi
exec "$build/tovara" "$@"
