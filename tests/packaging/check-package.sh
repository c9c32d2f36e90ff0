#!/usr/bin/env bash
# Checks what the game installs and its Debian package, from a built tree:
#   the menu entry and the software-centre description pass their validators;
#   an installed copy (cmake --install into a staging folder) runs from its own data folder;
#   the icons are there in every size, at that size;
#   cpack -G DEB makes a package holding all of it, with the libraries it links as dependencies.
set -euo pipefail
build=$(cd "$1" && pwd)
id=org.tovara.Tovara
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

desktop-file-validate "$build/packaging/$id.desktop" || fail "the menu entry does not validate"
appstreamcli validate --no-net "$build/packaging/$id.metainfo.xml" || fail "the metainfo does not validate"

DESTDIR="$work/root" cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root="$work/root$prefix"
exe="$root/games/tovara"
[[ -x "$exe" ]] || fail "no executable at $exe"
grep -qx "Exec=$prefix/games/tovara" "$build/packaging/$id.desktop" || fail "the menu entry does not start $prefix/games/tovara"

"$exe" --version | grep -Eqx 'tovara [0-9]+(\.[0-9]+)+' || fail "--version says: $("$exe" --version)"
log=$(env -u TOVARA_ASSETS "$exe" --headless --verbose --frames 3 --data-dir "$work/data" \
    --screenshot "$work/shot.png" 2>&1) || fail "the installed copy failed: $log"
grep -qx "assets: $root/share/games/tovara" <<<"$log" || fail "the installed copy does not use its own data: $log"
! grep -q '^error:' <<<"$log" || fail "the installed copy logged errors: $log"
grep -q 'start-up: first frame of' <<<"$log" || fail "no start-up times in: $log"
[[ -s "$work/shot.png" ]] || fail "the installed copy drew nothing"

for n in 16 22 24 32 48 64 128 256 512; do
    icon="$root/share/icons/hicolor/${n}x${n}/apps/tovara.png"
    file "$icon" | grep -q "PNG image data, $n x $n" || fail "icon $icon is not a ${n}x${n} PNG"
done
[[ -s "$root/share/doc/tovara/copyright" && -s "$root/share/doc/tovara/licenses/fonts.txt" ]] ||
    fail "the licences are not installed"

cpack -G DEB -B "$work/pkg" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/pkg/tovara_*.deb)
contents=$(dpkg-deb -c "$deb")
for f in "$prefix/games/tovara" "$prefix/share/games/tovara/fonts/Comfortaa-Bold.ttf" \
    "$prefix/share/applications/$id.desktop" "$prefix/share/metainfo/$id.metainfo.xml" \
    "$prefix/share/icons/hicolor/48x48/apps/tovara.png" "$prefix/share/doc/tovara/copyright"; do
    grep -q " \.$f\$" <<<"$contents" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libbox2d2 libopenal1 libssl3 libcurl4 libc6 \
    libgl1 libegl1 libgles2; do
    grep -q "\b$lib\b" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q "\blibgl1-mesa-dri\b" <<<"$recommends" || fail "the package does not recommend a GL driver: $recommends"
echo "check-package: $(basename "$deb") is fine; depends on: $depends"
