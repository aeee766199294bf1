#!/usr/bin/env bash
# Builds the fuzz targets (build-fuzz, clang with libFuzzer, ASan and UBSan)
# and runs each for a fixed time, side by side. Fails when any target finds a
# crash, a leak, a timeout or runs out of memory, and prints the input that
# caused it as hex. The corpus of each target is kept in build-fuzz/corpus.
#
#   scripts/fuzz.sh                    every target for 60 s (the CI step)
#   scripts/fuzz.sh --time 600 scr_fuzz
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds=$2; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -eq 0 ] && targets=(scr_fuzz xpic_fuzz bmp_fuzz writers_fuzz containers_fuzz further_formats_fuzz images_fuzz desktop_text_fuzz)
jobs=${VELONYX_JOBS:-6}

scripts/deps.sh
scripts/clang_deps.sh
dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVELONYX_FUZZ=ON >/dev/null
cmake --build "$dir" -j "$jobs" --target fuzz

mkdir -p "$dir/logs" "$dir/artifacts"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t"
  rm -f "$dir/artifacts/$t-"*
  # The largest picture file is 24694 bytes; a little more lets lengths vary.
  # The containers' seeds are larger (a 320 KiB disk image, 48K and 128K
  # snapshots): cut to the pictures' length, their catalogues and pages past
  # the first few sectors would never be reached.
  max_len=24720
  [ "$t" = containers_fuzz ] && max_len=330000
  "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=$max_len \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/$t-" \
    "$dir/corpus/$t" "$dir/fuzz-seeds" >"$dir/logs/$t.log" 2>&1 &
  pids+=($!)
done

failed=0
printf '%-22s %12s %10s  %s\n' target executions exec/s result
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  log=$dir/logs/$t.log
  result=ok
  wait "${pids[$i]}" || result=FAILED
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  printf '%-22s %12s %10s  %s\n' "$t" "${runs:-?}" "${rate:-?}" "$result"
  if [ "$result" != ok ]; then
    failed=1
    echo "---- $t: end of $log"
    tail -n 40 "$log"
    for artifact in "$dir/artifacts/$t-"*; do
      [ -f "$artifact" ] || continue
      echo "---- reproducer $artifact ($(stat -c %s "$artifact") bytes), as hex:"
      od -An -v -tx1 "$artifact" | tr -d ' \n' | fold -w 128
      echo
      echo "---- run it again with: $dir/fuzz/$t $artifact"
    done
  fi
done
exit $failed
