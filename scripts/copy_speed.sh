#!/usr/bin/env bash
# Measures F5 in the file manager (the program's own copy code, headless)
# copying a 256 MiB file, against cp copying the same file on the same disk,
# in one run, and prints the ratio of their throughputs (target: at least
# 0.8). Each is timed several times, alternately, and the best time counts.
# Usage: scripts/copy_speed.sh [rounds]   (folder: $TMPDIR or /tmp)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
scripts/deps.sh
# The same Release build of the benchmarks as scripts/bench.sh.
cores="$(nproc)"
jobs="${JOBS:-$((cores < 4 ? cores : 4))}"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELONYX_BUILD_TESTS=OFF -DVELONYX_BUILD_BENCH=ON >/dev/null
cmake --build build-release --target velonyx_bench -j "$jobs" >/dev/null

dir=$(mktemp -d "${TMPDIR:-/tmp}/velonyx-copy-XXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/SRC" "$dir/DST"
head -c $((256 * 1024 * 1024)) /dev/urandom >"$dir/SRC/BIG.BIN"

now_ns() { date +%s%N; }
best_cp=""
best_f5=""
for _ in $(seq "$rounds"); do
  start=$(now_ns)
  cp "$dir/SRC/BIG.BIN" "$dir/DST/CP.BIN"
  ms=$((($(now_ns) - start) / 1000000))
  rm "$dir/DST/CP.BIN"
  [ -z "$best_cp" ] || [ "$ms" -lt "$best_cp" ] && best_cp=$ms

  # The benchmark's manual time: from the answer to F5's question until the
  # file manager waits for its next key.
  ms=$(VELONYX_COPY_DIR="$dir" build-release/velonyx_bench --benchmark_filter=BM_F5CopyBigFile \
         --benchmark_format=csv 2>/dev/null |
       awk -F, '/BM_F5CopyBigFile/ { printf "%d", $3 + 0.5 }')
  [ -n "$ms" ] || { echo "the F5 copy failed" >&2; exit 1; }
  [ -z "$best_f5" ] || [ "$ms" -lt "$best_f5" ] && best_f5=$ms
done

mib_per_s() { awk -v ms="$1" 'BEGIN { printf "%.0f", 256 * 1000 / ms }'; }
echo "cp: ${best_cp} ms ($(mib_per_s "$best_cp") MiB/s)"
echo "F5: ${best_f5} ms ($(mib_per_s "$best_f5") MiB/s)"
awk -v cp="$best_cp" -v f5="$best_f5" 'BEGIN { printf "F5/cp throughput ratio: %.2f (target 0.80)\n", cp / f5 }'
