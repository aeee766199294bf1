#!/usr/bin/env bash
# Times a batch conversion of 1000 SCR files to BMP in one folder through the
# whole program on the headless screen (the file manager, "*", F4, Enter on
# "to BMP", F10), against copying the same files with cp into another folder,
# in the same run. Each is timed three times on fresh folders; the middle
# times are compared. Fails when the conversion takes more than 3 times cp's.
#   scripts/convert_bench.sh [count, default 1000]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --target convert_bench >/dev/null

count=${1:-1000}
limit=3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build/convert_bench --make "$work/source" "$count"

ms_now() { date +%s%N; }
middle() { printf '%s\n' "$@" | sort -n | sed -n 2p; }

convert_ms=()
copy_ms=()
for run in 1 2 3; do
  rm -rf "$work/convert" "$work/copy"
  cp -r "$work/source" "$work/convert"
  mkdir "$work/copy"
  start=$(ms_now)
  build/convert_bench "$work/convert" >/dev/null
  end=$(ms_now)
  convert_ms+=($(((end - start) / 1000)))
  written=$(find "$work/convert" -name '*.BMP' -size 24694c | wc -l)
  [ "$written" -eq "$count" ] || { echo "only $written of $count BMP files written" >&2; exit 1; }
  start=$(ms_now)
  cp "$work/source/"*.SCR "$work/copy/"
  end=$(ms_now)
  copy_ms+=($(((end - start) / 1000)))
done

convert=$(middle "${convert_ms[@]}")
copy=$(middle "${copy_ms[@]}")
awk -v c="$convert" -v p="$copy" -v n="$count" -v l="$limit" 'BEGIN {
  printf "%d SCR files: converted to BMP in %.1f ms (%.0f us a file), copied with cp in %.1f ms: %.2f times cp\n",
         n, c / 1000, c / n, p / 1000, c / p
  exit !(c <= l * p)
}' || { echo "more than ${limit} times cp" >&2; exit 1; }
