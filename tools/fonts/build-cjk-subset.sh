#!/usr/bin/env bash
# Cuts the Japanese, Korean and Chinese fallback faces down to the characters the game's texts
# use and the rounded face lacks, regular and bold, into assets/fonts/: the simplified Chinese
# face for every text, and the Japanese one (whose kanji are drawn the Japanese way) for the
# Japanese texts. Run it after changing a
# text file (assets/Text/*/Menu.txt) or the language names; its outputs are committed, so a
# build needs neither the full face nor the subsetter.
# Needs Debian's fonts-noto-cjk and python3-fonttools (tools/apt-packages.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
noto=/usr/share/fonts/opentype/noto
py=/usr/bin/python3 # Debian's, which has fontTools
# Faces of the collections: 0 Japanese, 2 simplified Chinese (which has the kana and hangul too).
chars=$(mktemp)
trap 'rm -f "$chars"' EXIT
subset() { # face, name, text files...
  local face=$1 name=$2
  shift 2
  "$py" - "$root" "$chars" "$@" <<'PY'
import glob, sys
from fontTools.ttLib import TTFont
root, out = sys.argv[1], sys.argv[2]
text = ""
for pattern in sys.argv[3:]:
    for f in sorted(glob.glob(root + "/" + pattern)):
        text += open(f, encoding="utf-8").read()
have = set()
for f in ("Comfortaa-Regular.ttf", "Comfortaa-Bold.ttf"):
    cmap = TTFont(root + "/assets/fonts/" + f).getBestCmap()
    have = set(cmap) if not have else have & set(cmap)
need = sorted({ord(c) for c in text if ord(c) >= 0x80 and ord(c) not in have})
open(out, "w").write(",".join("U+%04X" % c for c in need))
print("fonts: %d characters" % len(need))
PY
  for weight in Regular Bold; do
    out="$root/assets/fonts/$name-$weight-Subset.otf"
    "$py" -m fontTools.subset "$noto/NotoSansCJK-$weight.ttc" --font-number="$face" \
      --unicodes-file=<(tr ',' '\n' <"$chars") --layout-features='*' --no-hinting \
      --name-IDs='*' --name-languages='*' --output-file="$out"
    echo "fonts: $(basename "$out") $(stat -c %s "$out") bytes"
  done
}
# Every text, and the language names on the settings page, each in its own script.
subset 2 NotoSansCJK 'assets/Text/*/Menu.txt' framework/TextCatalog.cpp
subset 0 NotoSansCJKjp 'assets/Text/Jpn/Menu.txt' framework/TextCatalog.cpp
