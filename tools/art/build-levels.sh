#!/usr/bin/env bash
# Rebuilds the level art from the emoji set: renders every picture chosen in levels.txt, traces
# it into a level object with levelgen (assets/levels/objects/*.json + assets/levels/textures/*.png),
# rewrites assets/levels/catalogue.json with tools/make-catalogue.py and the objects' motions with
# tools/make-motions.py, renders the UI icons of icons.txt into assets/ui/icons/, and finds each
# object's perfect-cut points (perfectpoints).
#
#   tools/art/build-levels.sh            the whole set
#   tools/art/build-levels.sh apple egg  only these objects (no catalogue, icons or clean-up)
#
# Environment: LEVELGEN=path to a built levelgen (else it is built in $BUILD_DIR, default
# build-art/ at the repository root); ART_LIST=another art list than tools/art/levels.txt (then
# the catalogue is left alone). A picture that cannot be traced is reported and skipped; the run
# then ends with status 1 after doing everything else. So is a picture with transparent holes or
# gaps inside its outline (outline and opaque pixels overlap by less than 95 %): along the line
# the game calls perfect its visible halves would differ. `levelgen coverage --assets assets`
# measures the committed objects.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
assets="$root/assets"
pkg="$here/node_modules/fluentui-emoji"
svgs="$pkg/icons/modern"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

die() { echo "build-levels: $*" >&2; exit 2; }

for tool in rsvg-convert npm cmake; do
    command -v "$tool" >/dev/null 2>&1 || die "$tool is missing (run TOVARA_ART_TOOLS=1 tools/setup.sh)"
done
have_pngquant=1
command -v pngquant >/dev/null 2>&1 || { have_pngquant=0; echo "build-levels: pngquant is missing, textures stay unoptimised" >&2; }

# 1. The emoji set from the npm registry, at the version pinned in package-lock.json.
want=$(node -e 'console.log(require(process.argv[1]).packages["node_modules/fluentui-emoji"].version)' "$here/package-lock.json") ||
    die "cannot read tools/art/package-lock.json"
have=$(node -e 'console.log(require(process.argv[1]).version)' "$pkg/package.json" 2>/dev/null || true)
if [[ "$have" != "$want" ]]; then
    echo "build-levels: installing fluentui-emoji@$want"
    (cd "$here" && npm ci --no-audit --no-fund --loglevel=error) || die "npm ci failed"
fi
[[ -d "$svgs" ]] || die "$svgs is missing"
mkdir -p "$assets/LICENSES"
cp "$pkg/LICENSE" "$assets/LICENSES/fluentui-emoji.txt" || die "cannot copy the emoji set's licence"

# 2. The tracer.
levelgen=${LEVELGEN:-}
if [[ -z "$levelgen" ]]; then
    build=${BUILD_DIR:-$root/build-art}
    if [[ ! -f "$build/build.ninja" && ! -f "$build/Makefile" ]]; then
        cmake -S "$root" -B "$build" -G Ninja -DTOVARA_BENCH=OFF >/dev/null || die "cmake configure failed"
    fi
    cmake --build "$build" --target levelgen >/dev/null || die "building levelgen failed"
    levelgen="$build/levelgen"
fi
[[ -x "$levelgen" ]] || die "$levelgen is not an executable"

# 3. Every chosen picture: render, trace, optimise.
art_list=${ART_LIST:-$here/levels.txt}
"$levelgen" list "$art_list" >"$work/list" || die "$art_list has errors"
only=("$@")
mkdir -p "$assets/levels/objects" "$assets/levels/textures"
traced=0
skipped=()
declare -A listed=()
while read -r name emoji; do
    listed[$name]=1
    if ((${#only[@]})) && [[ ! " ${only[*]} " == *" $name "* ]]; then
        continue
    fi
    svg="$svgs/${emoji//_/-}.svg"
    if [[ ! -f "$svg" ]]; then
        printf '%-20s %6s  %s\n' "$name" - "skipped: no picture named $emoji"
        skipped+=("$name")
        continue
    fi
    # 480 px in a 512 px texture leaves a transparent margin; levelgen centres the picture.
    if ! rsvg-convert -w 480 -h 480 "$svg" -o "$work/$name.png" 2>"$work/err"; then
        printf '%-20s %6s  %s\n' "$name" - "skipped: rendering failed: $(head -c 200 "$work/err")"
        skipped+=("$name")
        continue
    fi
    if ! "$levelgen" trace --name "$name" --emoji "$emoji" --render "$work/$name.png" --assets "$assets"; then
        skipped+=("$name")
        continue
    fi
    traced=$((traced + 1))
    if ((have_pngquant)); then
        tex="$assets/levels/textures/$name.png"
        pngquant --quality=70-95 --speed 1 --strip --skip-if-larger --force --output "$tex" "$tex" 2>/dev/null || true
    fi
done <"$work/list"

if ((${#only[@]} == 0)); then
    # 4. Objects that left the list.
    for f in "$assets/levels/objects"/*.json; do
        [[ -e "$f" ]] || continue
        n=$(basename "$f" .json)
        if [[ -z "${listed[$n]:-}" ]]; then
            echo "build-levels: removing $n (no longer in levels.txt)"
            rm -f "$f" "$assets/levels/textures/$n.png"
        fi
    done

    # 5. The catalogue (levels, special blocks, Fire-mode pool and their unlock conditions) is
    # written from the same list by its own generator.
    if [[ -z "${ART_LIST:-}" ]]; then
        python3 "$root/tools/make-catalogue.py" || echo "build-levels: the catalogue was not rewritten" >&2
        # Motions by block and band, sized to keep every object in the play area.
        python3 "$root/tools/make-motions.py" || { echo "build-levels: some motions were not written" >&2; skipped+=("motions"); }
    fi

    # 6. UI icons.
    mkdir -p "$assets/ui/icons"
    icons=0
    while read -r file emoji; do
        svg="$svgs/${emoji//_/-}.svg"
        out="$assets/ui/icons/$file.png"
        if [[ -f "$svg" ]] && rsvg-convert -w 128 -h 128 "$svg" -o "$out"; then
            ((have_pngquant)) && { pngquant --quality=70-95 --speed 1 --strip --skip-if-larger --force --output "$out" "$out" 2>/dev/null || true; }
            icons=$((icons + 1))
        else
            echo "icon $file: skipped: no picture named $emoji" >&2
            skipped+=("icon:$file")
        fi
    done < <(grep -v -E '^\s*(#|$)' "$here/icons.txt")
    echo "build-levels: $icons icons"
fi

# 7. Perfect-cut points, found with the game's own slicer (objects that have them keep them).
perfect=${PERFECTPOINTS:-}
if [[ -z "$perfect" ]]; then
    cmake --build "${BUILD_DIR:-$root/build-art}" --target perfectpoints >/dev/null || die "building perfectpoints failed"
    perfect="${BUILD_DIR:-$root/build-art}/perfectpoints"
fi
if ! "$perfect" --assets "$assets" "${only[@]}"; then
    echo "build-levels: some objects have no perfect points" >&2
    skipped+=("perfect-points")
fi

echo "build-levels: $traced objects traced, ${#skipped[@]} skipped${skipped:+: ${skipped[*]}}"
((${#skipped[@]} == 0))
