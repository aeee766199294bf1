#!/usr/bin/env bash
# Measures a batch conversion of 1000 SCR files to BMP in one folder by the
# real program in its window under a virtual X display (Xvfb): the file
# manager started in the folder, every file selected with "*", F4, and the
# time runs from the Enter on "to BMP" until the last BMP file is complete.
# Against it, cp of the same files into an empty folder, from its start to its
# end; and beside both the floor (scripts/batch_floor.cpp): the same files
# read and BMP files of the same size written beside them through unnamed
# temporaries, with no picture decoded or drawn. Every round works in fresh
# folders, with the page cache written back before each, taking turns; the
# best time of each counts. Fails when the conversion takes more than 1.5
# times cp's time.
# With VELONYX_CONVERT_OTHER=path, another build of the program (main's, say)
# converts too, in its own turn of every round, and its figures are printed
# beside (the VM's speed drifts: only such side-by-side ratios count).
# The count is at most 2499: a panel lists 2500 entries, ".." among them, and
# a folder of more shows "Only the first 2500 entries are listed" and lets
# only those be selected. The script also fails at once, with a screenshot
# of the window, when the Enter makes no BMP file within 5 s (the keys did
# not reach a selection and the dialog), rather than timing nothing.
# Usage: scripts/convert_bench.sh [rounds, default 5] [count, default 1000]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
count=${2:-1000}
limit=1.5
bmp_bytes=24694
most=2499
if ! [ "$count" -ge 1 ] 2>/dev/null || [ "$count" -gt "$most" ]; then
  echo "count $count: between 1 and $most files (a panel lists 2500 entries with \"..\";" \
    "in a larger folder only those can be selected and converted)" >&2
  exit 2
fi

scripts/deps.sh
. scripts/window_session.sh
session_build
scripts/build.sh --target convert_bench >/dev/null
floor=build/batch_floor
if [ ! -x "$floor" ] || [ scripts/batch_floor.cpp -nt "$floor" ]; then
  c++ -O2 -std=c++17 -Wall -Wextra scripts/batch_floor.cpp -o "$floor"
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/velonyx-convert-XXXXXX")
trap session_cleanup EXIT
build/convert_bench --make "$work/source" "$count"
names=$(cd "$work/source" && printf '%s\n' *.SCR)
first=$(head -1 <<<"$names")
first=${first%.SCR}
last=$(tail -1 <<<"$names")
last=${last%.SCR}
session_display

other=${VELONYX_CONVERT_OTHER:-}
# The batch did not start: says so with a picture of the window, and ends.
batch_failed() {  # folder
  local shot
  shot=$(mktemp --suffix=.png "${TMPDIR:-/tmp}/velonyx-convert-failure-XXXXXX")
  xwd -display "$display" -id "$window" -silent | convert xwd:- "$shot" || shot="(none)"
  echo "the batch did not run: no BMP file within 5 s of Enter on \"to BMP\" ($count files," \
    "$(find "$1" -name '*.BMP' | wc -l) BMP); the window as it was: $shot" >&2
  exit 1
}
convert_ms() {  # round [program]
  local folder="$work/convert$1" own=$program
  [ -n "${2:-}" ] && program=$2
  cp -r "$work/source" "$folder"
  session_start "$folder" "$work" asterisk F4
  session_settle
  local status=0
  "$probe" key --first "$folder/$first.BMP" "$display" "$window" Return "$folder/$last.BMP" \
    "$bmp_bytes" 0 || status=$?
  [ "$status" -eq 3 ] && batch_failed "$folder"
  [ "$status" -eq 0 ] || exit 1
  session_end
  program=$own
  local written
  written=$(find "$folder" -name '*.BMP' -size "${bmp_bytes}c" | wc -l)
  [ "$written" -eq "$count" ] || { echo "only $written of $count BMP files written" >&2; exit 1; }
  rm -rf "$folder"
}

floor_ms() {  # round
  local folder="$work/floor$1"
  cp -r "$work/source" "$folder"
  session_settle
  "$floor" "$folder"
  rm -rf "$folder"
}

v=()
o=()
c=()
f=()
for round in $(seq "$rounds"); do
  add_builds_time convert_ms "$round"
  add_time c cp_sources_ms "$round" "$last.SCR"
  add_time f floor_ms "$round"
done
bv=$(best_of "${v[@]}")
bc=$(best_of "${c[@]}")
bf=$(best_of "${f[@]}")
if [ -n "$other" ]; then
  bo=$(best_of "${o[@]}")
  printf '%s\n' "${v[@]}" | paste - <(printf '%s\n' "${o[@]}") | awk '{ printf "%.4f\n", $1 / $2 }' |
    sort -g | awk -v bv="$bv" -v bo="$bo" '{ r[NR] = $1 } END {
      m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
      printf "side by side: this build best %.1f ms, the other best %.1f ms; ratio a round median %.3f (%.3f-%.3f)\n",
        bv, bo, m, r[1], r[NR] }'
fi
awk -v v="$bv" -v c="$bc" -v f="$bf" -v n="$count" -v l="$limit" 'BEGIN {
  printf "%d SCR files to BMP: velonyx %.1f ms (%.0f us a file), cp %.1f ms, floor %.1f ms: %.2f times cp (target %.1f), %.2f times the floor\n",
         n, v, v * 1000 / n, c, f, v / c, l, v / f
  exit !(v <= l * c)
}' || { echo "more than ${limit} times cp" >&2; exit 1; }
