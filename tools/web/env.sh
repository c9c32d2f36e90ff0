# Sourced by the browser build's scripts: emscripten with a configuration of the project's own.
# Debian's configuration freezes the compiler's cache (its prebuilt libc, libc++, GL, OpenAL);
# ours points at a writable cache that starts as links to those prebuilt libraries.
web_cache_root=${TOVARA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tovara-web}
mkdir -p "$web_cache_root"
export NODE_PATH=/usr/share/nodejs
export EM_CONFIG="$web_cache_root/emscripten-config"
em_cache="$web_cache_root/emscripten-cache"
if [[ ! -f "$EM_CONFIG" || ! -d "$em_cache/sysroot" ]]; then
  rm -rf "$em_cache"
  mkdir -p "$em_cache"
  cp -rs /usr/share/emscripten/cache/. "$em_cache/"
  rm -f "$em_cache/cache.lock"
  sed -e '/^FROZEN_CACHE/d' /usr/share/emscripten/.emscripten >"$EM_CONFIG"
  printf "\nCACHE = '%s'\nFROZEN_CACHE = False\n" "$em_cache" >>"$EM_CONFIG"
fi
export EM_CACHE="$em_cache"
