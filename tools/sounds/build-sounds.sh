#!/usr/bin/env bash
# Rebuilds every clip in assets/sounds/ from the recipes in sfxgen.cpp and the rooms in
# clips.txt, then checks that assets/sounds/sounds.json names only clips that exist.
# Needs g++ and sox (tools/setup.sh installs both). Safe to run again; output is repeatable.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/assets/sounds"
table="$out/sounds.json"

die() { echo "build-sounds: $*" >&2; exit 1; }
command -v sox >/dev/null || die "sox is missing (run tools/setup.sh)"
command -v g++ >/dev/null || die "g++ is missing (run tools/setup.sh)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -o "$work/sfxgen" "$here/sfxgen.cpp"
"$work/sfxgen" "$work"
mkdir -p "$out"

declare -A room rate
while read -r clip r hz _; do
    [[ -z "$clip" || "$clip" == \#* ]] && continue
    [[ "$hz" == 44100 || "$hz" == 22050 ]] || die "$clip: rate must be 44100 or 22050"
    room[$clip]=$r
    rate[$clip]=$hz
done <"$here/clips.txt"

total=0
for clip in $("$work/sfxgen" --list); do
    [[ -n "${room[$clip]:-}" ]] || die "$clip has no room in clips.txt"
    case "${room[$clip]}" in
        dry) fx=() ;;
        #            pad tail   reverberance HF-damping room-scale stereo pre-delay wet-gain
        small) fx=(pad 0 0.2 reverb 25 60 30 100 0 -9) ;;
        medium) fx=(pad 0 0.6 reverb 45 50 60 100 8 -6) ;;
        large) fx=(pad 0 1.0 reverb 60 40 90 100 15 -5) ;;
        *) die "$clip: unknown room '${room[$clip]}'" ;;
    esac
    # Room, then trim the tail below about -50 dB, fade both ends so nothing clicks, normalise.
    # (Two passes: the fade needs the trimmed length.)
    sox -R -V1 "$work/$clip.wav" "$work/$clip.room.wav" \
        highpass 30 "${fx[@]}" reverse silence 1 0.005 -54d reverse
    sox -R -V1 "$work/$clip.room.wav" -c 1 -b 16 "$out/$clip.wav" \
        rate -v "${rate[$clip]}" fade q 0.0015 -0 0.02 norm -1
    size=$(stat -c %s "$out/$clip.wav")
    total=$((total + size))
    printf '%-16s %6.3f s %7d bytes\n' "$clip" "$(soxi -D "$out/$clip.wav")" "$size"
done
printf 'total %d bytes\n' "$total"

# Every clip the sound table names must exist.
[[ -f "$table" ]] || die "$table is missing"
missing=0
while read -r clip; do
    [[ -f "$root/assets/$clip" ]] || { echo "build-sounds: $table names a missing clip: $clip" >&2; missing=1; }
done < <(grep -o '"clip": *"[^"]*"' "$table" | sed 's/.*"\([^"]*\)"$/\1/')
((missing == 0)) || exit 1
