#!/usr/bin/env bash
# Renders the game's menu icon in the hicolor sizes from its own art: the apple of the first
# levels cut in two, its halves drawn apart, with the crown of a perfect cut, on the peach
# background of the game's screens. Writes packaging/icons/<N>x<N>/tovara.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/packaging/icons"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v rsvg-convert >/dev/null || { echo "build-icon: rsvg-convert is missing (librsvg2-bin)" >&2; exit 2; }

apple=$(base64 -w0 "$root/assets/levels/textures/apple.png")
crown=$(base64 -w0 "$root/assets/ui/icons/crown.png")
cat >"$work/icon.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="512" height="512" viewBox="0 0 512 512">
  <defs>
    <linearGradient id="bg" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#fdeee4"/>
      <stop offset="1" stop-color="#f5bea6"/>
    </linearGradient>
    <clipPath id="left"><polygon points="0,0 282,0 230,512 0,512"/></clipPath>
    <clipPath id="right"><polygon points="282,0 512,0 512,512 230,512"/></clipPath>
  </defs>
  <rect x="16" y="16" width="480" height="480" rx="96" fill="url(#bg)"/>
  <g transform="translate(64 84) scale(0.75)">
    <g transform="translate(-26 10)" clip-path="url(#left)">
      <image width="512" height="512" xlink:href="data:image/png;base64,$apple"/>
    </g>
    <g transform="translate(26 -10)" clip-path="url(#right)">
      <image width="512" height="512" xlink:href="data:image/png;base64,$apple"/>
    </g>
  </g>
  <image x="316" y="26" width="168" height="168" transform="rotate(18 400 110)" xlink:href="data:image/png;base64,$crown"/>
</svg>
SVG
for n in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$out/${n}x${n}"
  rsvg-convert -w "$n" -h "$n" "$work/icon.svg" -o "$work/$n.png"
  if command -v pngquant >/dev/null; then
    pngquant --force --strip --quality 70-95 --output "$out/${n}x${n}/tovara.png" "$work/$n.png" ||
      cp "$work/$n.png" "$out/${n}x${n}/tovara.png"
  else
    cp "$work/$n.png" "$out/${n}x${n}/tovara.png"
  fi
done
echo "build-icon: wrote $out"
