#!/usr/bin/env bash
# The game for a phone's browser: installs what is missing, builds the libraries for WebAssembly
# once (cached outside the checkout, see tools/web/deps.sh), builds the game into build/web/ (the
# page, tovara.js, tovara.wasm, the data package tovara.data, the manifest and the service worker)
# and serves it on http://127.0.0.1:PORT/ (8080, or --port N). --build-only builds and stops.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_only=0
port=8080
while (($#)); do
  case $1 in
    --build-only) build_only=1 ;;
    --port) port=$2; shift ;;
    *) echo "usage: tools/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
jobs=${TOVARA_WEB_JOBS:-4}
bash "$root/tools/web/setup.sh"
source "$root/tools/web/env.sh"
deps=$(TOVARA_WEB_JOBS=$jobs bash "$root/tools/web/deps.sh" | tail -1)
out="$root/build/web"
mkdir -p "$root/build"
emcmake cmake -S "$root" -B "$root/build/web-obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTOVARA_WEB_DEPS="$deps" -DTOVARA_WERROR=OFF -DTOVARA_WEB_OUT="$out" >"$root/build/web-configure.log" 2>&1 ||
  { tail -30 "$root/build/web-configure.log" >&2; exit 1; }
cmake --build "$root/build/web-obj" -j "$jobs" --target tovara
cp "$root"/app/web/page/* "$out/"
cp "$root/packaging/icons/256x256/tovara.png" "$out/icon-256.png"
cp "$root/packaging/icons/512x512/tovara.png" "$out/icon-512.png"
# The offline copy is named after this build, so a new build replaces it.
stamp=$(cat "$out/tovara.wasm" "$out/tovara.data" "$out/tovara.js" | sha1sum | cut -c1-12)
sed -i "s/@BUILD@/$stamp/" "$out/sw.js"
echo "web: built $out ($(du -sh "$out" | cut -f1))"
if ((build_only)); then exit 0; fi
exec node "$root/tools/web/serve.js" "$out" "$port"
