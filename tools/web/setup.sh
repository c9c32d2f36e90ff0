#!/usr/bin/env bash
# Installs what the browser build and its test need (tools/web/apt-packages.txt) and, when apt
# knows no source packages yet, adds a deb-src entry for the same archive the machine installs
# from, so the libraries can be built for WebAssembly from Debian's own sources.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/apt-packages.txt")
missing=()
for p in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == *"install ok installed"* ]] || missing+=("$p")
done
# Node.js and npm (the browser test's driver): Debian's, unless the machine has them already.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)
updated=0
if ((${#missing[@]})); then
  echo "web setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  updated=1
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [[ -z "$(apt-cache showsrc zlib 2>/dev/null | head -1)" ]]; then
  list=/etc/apt/sources.list.d/tovara-web-src
  if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
    # deb822 entries: the same entries again with Types: deb-src.
    for f in /etc/apt/sources.list.d/*.sources; do
      [[ "$f" != "$list.sources" ]] && grep -q -i 'debian' "$f" || continue
      sed -n '/^Types:.*\bdeb\b/,/^$/p' "$f" | sed 's/^Types:.*/Types: deb-src/'
      echo
    done | $sudo tee "$list.sources" >/dev/null
  fi
  if [[ -f /etc/apt/sources.list ]]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee "$list.list" >/dev/null
  fi
  echo "web setup: added Debian's source entries ($list.*)"
  updated=0
fi
if [[ $updated == 0 && -z "$(apt-cache showsrc zlib 2>/dev/null | head -1)" ]]; then
  $sudo apt-get update -qq
fi
