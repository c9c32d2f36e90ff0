#!/usr/bin/env bash
# A manual check, not one of the tests (it needs root and the Debian archive): the game's Debian
# package installed on a clean Debian 12 system, and the game started there the way the menu
# starts it, headless and in a window.
#
#   sudo tools/install-trial.sh [BUILD_DIR]
#
# BUILD_DIR (default build/release; configured as a Release build when it is new) is brought up
# to date, and `cpack -G DEB` makes the package there.
# The clean system is made once with debootstrap (minbase, from the archive this machine's apt
# uses) and kept in $TOVARA_TRIAL_CACHE (default /var/tmp/tovara-trial); each trial runs in a
# fresh copy of it, removed afterwards. In the copy:
#   1. apt install ./tovara_*.deb (when apt cannot reach the archive: dpkg -i, then apt-get -f install);
#   2. as a player account, the menu entry's Exec command with --headless: the demo (the first
#      level cut perfectly), the player's data in the default folder ~/.local/share/tovara;
#   3. the same command in a window on an Xvfb display of this machine (its socket is shared into
#      the copy), with XDG_DATA_HOME pointing elsewhere.
# Screenshots, the game's answers and logs go to $TOVARA_TRIAL_OUT (default BUILD_DIR/install-trial).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/release}")
cache=${TOVARA_TRIAL_CACHE:-/var/tmp/tovara-trial}
out=${TOVARA_TRIAL_OUT:-$build/install-trial}
say() { echo "install-trial: $*"; }
fail() { echo "install-trial: $*" >&2; exit 1; }
[[ $(id -u) == 0 ]] || fail "run it as root (debootstrap, chroot and mounts)"
for tool in debootstrap chroot Xvfb cpack mount; do
  command -v "$tool" >/dev/null || fail "$tool is missing (apt-get install debootstrap xvfb cmake)"
done

# 1. The package.
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  say "configuring a Release build in $build"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVARA_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target tovara -j "${TOVARA_JOBS:-4}" >/dev/null || fail "the build failed in $build"
(cd "$build" && rm -f tovara_*.deb && cpack -G DEB >/dev/null) || fail "cpack -G DEB failed in $build"
deb=$(ls "$build"/tovara_*.deb)
say "package $(basename "$deb"), depends on: $(dpkg-deb -f "$deb" Depends)"

# 2. A clean Debian 12 system, once.
base="$cache/bookworm-base"
if [[ ! -d "$base" ]]; then
  mirror=${TOVARA_TRIAL_MIRROR:-$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)}
  [[ -n "$mirror" ]] || mirror=$(awk '$1 == "deb" {print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)
  [[ -n "$mirror" ]] || fail "no Debian archive in this machine's apt sources; set TOVARA_TRIAL_MIRROR"
  say "making a clean bookworm system in $base"
  mkdir -p "$cache"
  rm -rf "$base.tmp"
  debootstrap --variant=minbase bookworm "$base.tmp" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
    fail "debootstrap failed, see $cache/debootstrap.log"
  mv "$base.tmp" "$base"
fi

trial=$(mktemp -d "$cache/trial-XXXXXX")
sys="$trial/root"
mounts=()
xvfb=""
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null || true; done
  # Remove the copy only when nothing of this machine is mounted inside it any more.
  if findmnt -rn -o TARGET | grep -q "^$trial/"; then
    echo "install-trial: something is still mounted below $trial; left in place" >&2
  else
    rm -rf "$trial"
  fi
}
trap cleanup EXIT
cp -a "$base" "$sys"
bind() { # source, target inside the copy
  mkdir -p "$sys$2"
  mount --bind "$1" "$sys$2"
  mounts+=("$sys$2")
}
mount -t proc proc "$sys/proc" && mounts+=("$sys/proc")
mount -t sysfs sys "$sys/sys" && mounts+=("$sys/sys")
bind /dev /dev
bind /dev/pts /dev/pts
cp /etc/resolv.conf "$sys/etc/resolv.conf" 2>/dev/null || true
# The archive this machine's apt uses (the main suite, its updates and security).
if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
  cp /etc/apt/sources.list.d/debian.sources "$sys/etc/apt/sources.list.d/"
  : >"$sys/etc/apt/sources.list"
fi
in_sys() { chroot "$sys" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

cp "$deb" "$sys/tmp/"
name=$(basename "$deb")
mkdir -p "$out"
say "apt install ./$name on the clean system"
if in_sys apt-get update >"$out/apt.log" 2>&1 && in_sys sh -c "cd /tmp && apt-get install -y ./$name" >>"$out/apt.log" 2>&1; then
  say "installed with apt ($(grep -c '^Setting up' "$out/apt.log") packages set up)"
else
  say "apt could not install it (see $out/apt.log); trying dpkg -i and apt-get -f install"
  in_sys dpkg -i "/tmp/$name" >>"$out/apt.log" 2>&1 || true
  in_sys apt-get -f install -y >>"$out/apt.log" 2>&1 || fail "the package's dependencies could not be installed, see $out/apt.log"
fi
in_sys dpkg -s tovara | grep -q '^Status: install ok installed' || fail "the package is not installed"

# The menu entry's command, without its field codes.
entry=$(ls "$sys"/usr/share/applications/*.desktop | head -1)
command=$(sed -n 's/^Exec=//p' "$entry" | head -1 | sed 's/ *%[fFuUdDnNickvm]//g')
[[ -n "$command" ]] || fail "no Exec line in $entry"
say "menu entry $(basename "$entry"): Exec=$command"
in_sys useradd -m -s /bin/sh player
as_player() { # extra env..., then the command line
  chroot --userspec=player:player "$sys" /usr/bin/env -i HOME=/home/player USER=player \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/games LANG=C.UTF-8 "$@"
}
mkdir -p "$sys/home/player/trial"
cp "$root/tools/demo.txt" "$sys/home/player/trial/demo.txt"
printf 'wait 3.5\nswipe -0.022 2.9 0.073 -2.3 0.3\nwait 4\nscreenshot /home/player/trial/window.png\nstate\n' \
  >"$sys/home/player/trial/window.txt"
chroot "$sys" chown -R player:player /home/player/trial

# Whether a run played the first level to its end: the saved stars of level 1.
stars() { python3 -c 'import json,sys
s = json.loads([l for l in open(sys.argv[1]) if l.startswith("{")][-1])
print(next((l["m_star"] for l in s["save"]["m_levelSaveData"] if l["m_id"] == 0), 0))' "$1"; }

say "headless: $command --headless --script demo.txt --screenshot headless.png"
as_player $command --headless --verbose --script /home/player/trial/demo.txt \
  --screenshot /home/player/trial/headless.png >"$out/headless.out" 2>"$out/headless.err" ||
  fail "the headless run failed: $(tail -5 "$out/headless.err")"
[[ -f "$sys/home/player/.local/share/tovara/log.txt" ]] || fail "no player data in ~/.local/share/tovara"
say "  level 1 won with $(stars "$out/headless.out") stars; data in ~/.local/share/tovara: $(ls "$sys/home/player/.local/share/tovara" | tr '\n' ' ')"
grep '^start-up: *first frame' "$out/headless.err" | sed 's/^/  /' || true

# A display of this machine, its socket shared into the copy.
exec 3>"$trial/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$trial/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -s "$trial/display" ]] && break; sleep 0.1; done
display=$(head -1 "$trial/display")
[[ -n "$display" ]] || fail "Xvfb did not start"
bind /tmp/.X11-unix /tmp/.X11-unix
say "window on display :$display: XDG_DATA_HOME=~/elsewhere $command --script window.txt"
as_player DISPLAY=":$display" XDG_DATA_HOME=/home/player/elsewhere $command --verbose \
  --script /home/player/trial/window.txt >"$out/window.out" 2>"$out/window.err" ||
  fail "the window run failed: $(tail -5 "$out/window.err")"
[[ -f "$sys/home/player/elsewhere/tovara/log.txt" ]] || fail "XDG_DATA_HOME was not used"
say "  level 1 won with $(stars "$out/window.out") stars; renderer: $(grep -o 'window: [a-z0-9]* renderer[^"]*' "$sys/home/player/elsewhere/tovara/log.txt" | head -1)"
grep '^start-up: *first frame' "$out/window.err" | sed 's/^/  /' || true
cp "$sys/home/player/trial/headless.png" "$sys/home/player/trial/window.png" "$out/"
cp "$sys/home/player/.local/share/tovara/log.txt" "$out/headless-log.txt"
cp "$sys/home/player/elsewhere/tovara/log.txt" "$out/window-log.txt"
say "done: screenshots and logs in $out"
