#!/usr/bin/env bash
# Sets up, builds and runs every test: once normally, once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then the tests labelled "threaded" (code with worker threads)
# once more under ThreadSanitizer. Before building it checks the formatting and that no project
# files include one another in a circle.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
# Checkouts that share one machine take turns: one test run at a time has every core.
exec 9>"${TMPDIR:-/tmp}/tovara-test-run.lock"
if ! flock -n 9; then
  echo "test.sh: another test run on this machine holds the cores; waiting for it"
  flock 9
fi
jobs=$(nproc)
# The three builds take about 3.5 GiB; say so plainly before a full disk stops a compiler midway.
free_kib=$(df -Pk "$root" | awk 'NR == 2 { print $4 }')
if [ "${free_kib:-0}" -lt $((4 * 1024 * 1024)) ]; then
  echo "test.sh: only $((free_kib / 1024)) MiB free under $root; a run from scratch needs about 3.5 GiB" >&2
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
# Tests run many games at once: two software-GPU threads each, so they do not fight for cores.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

bash "$root/tools/check-format.sh"
bash "$root/tools/check-includes.sh"
bash "$root/tools/check-texts.sh"

cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/test" -j "$jobs"
ctest --test-dir "$root/build/test" -j "$jobs" --output-on-failure --timeout 600

cmake -S "$root" -B "$root/build/sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOVARA_SANITIZE=ON \
  -DTOVARA_BENCH=OFF >/dev/null
cmake --build "$root/build/sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build/sanitize" -j "$jobs" --output-on-failure --timeout 900

cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVARA_SANITIZE_THREAD=ON \
  -DTOVARA_BENCH=OFF >/dev/null
cmake --build "$root/build/tsan" -j "$jobs" --target threaded_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/tools/tsan-suppressions.txt" \
  ctest --test-dir "$root/build/tsan" -L threaded -j "$jobs" --output-on-failure --timeout 600

# The browser build, played in Debian's chromium (headless) as a phone: tools/web.sh builds the
# libraries for WebAssembly once (cached outside the checkout), then the game into build/web.
TOVARA_WEB_JOBS=$jobs bash "$root/tools/web.sh" --build-only
(cd "$root/tools/web/browser-test" && npm ci --no-audit --no-fund --loglevel=error)
TOVARA_LEADERBOARD_SERVER="$root/build/test/leaderboard-server" node "$root/tools/web/browser-test/test.js" "$root/build/web"
