#!/usr/bin/env bash
# Builds the fuzz targets with clang (folder build/fuzz) and runs each one for a while.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS is the time per target (default 120); TARGET defaults to every target:
# fuzz_save_decoder, fuzz_save_record, fuzz_level_data, fuzz_catalogue, fuzz_tag_text,
# fuzz_progress_store, fuzz_remote_config, fuzz_board_view, fuzz_cross_promotion_list,
# fuzz_leaderboard_book, fuzz_leaderboard_request. Each runs on its committed seeds
# (fuzz/corpus/<target>, only read) and a working corpus of the inputs it
# found (build/fuzz/corpus/<target>, kept between runs), with its dictionary
# fuzz/<target>.dict, else the JSON one fuzz/json.dict. A crash, hang, leak or broken promise leaves its input in
# build/fuzz/artifacts/<target>/ and makes the script exit non-zero. Once the fault is fixed,
# copy that input into fuzz/corpus/<target>/ so the corpus replay test (test_progress,
# FuzzCorpus) keeps checking it in every build.
#
# FUZZ_JOBS caps the build's parallel jobs (default: every core). FUZZ_ARGS adds libFuzzer
# options, for example FUZZ_ARGS="-max_len=2048 -use_value_profile=1" (shorter inputs run faster). To rewrite the seeds from the game's own writers:
#   cmake --build build/fuzz --target fuzz_make_seeds && build/fuzz/fuzz/fuzz_make_seeds
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
seconds=${1:-120}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_save_decoder fuzz_save_record fuzz_level_data fuzz_catalogue fuzz_tag_text fuzz_progress_store
    fuzz_remote_config fuzz_board_view fuzz_cross_promotion_list fuzz_leaderboard_book fuzz_leaderboard_request)
fi
case "$seconds" in
  '' | *[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number, not \"$seconds\"" >&2; exit 2 ;;
esac

# Warnings stay warnings here: clang warns about things the project's compiler (gcc) does not.
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOVARA_FUZZ=ON -DTOVARA_BENCH=OFF -DTOVARA_WERROR=OFF >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-$(nproc)}" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=()
for t in "${targets[@]}"; do
  seeds="$root/fuzz/corpus/$t"
  if [ ! -d "$seeds" ]; then
    echo "fuzz.sh: no seed corpus $seeds" >&2
    exit 2
  fi
  work="$build/corpus/$t"
  artifacts="$build/artifacts/$t"
  mkdir -p "$work" "$artifacts"
  dict="$root/fuzz/$t.dict"
  [ -f "$dict" ] || dict="$root/fuzz/json.dict"
  echo "== $t: ${seconds}s"
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 ${FUZZ_ARGS:-} \
      -dict="$dict" -artifact_prefix="$artifacts/" "$work" "$seeds" \
      2>"$build/$t.log"; then
    failed+=("$t")
  fi
  grep -E '^(stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb|SUMMARY)' \
    "$build/$t.log" || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz.sh: faults found by ${failed[*]}; inputs under $build/artifacts, logs in $build/<target>.log" >&2
  exit 1
fi
echo "fuzz.sh: no faults found"
