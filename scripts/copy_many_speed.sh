#!/usr/bin/env bash
# Measures F5 of many small files by the real program in its window under a
# virtual X display (Xvfb): 1000 SCR files of 6912 bytes, every one selected
# with "*", copied into the other panel's empty folder, against cp of the same
# files into an empty folder. The program's time runs from the Enter that
# answers "Copy 1000 selected file(s)?" until the last file is complete, cp's
# from its start to its end. Here a copy costs what its lookups and its
# progress window cost, not its bytes. Rounds take turns, with the page cache
# written back before each; the best time of each counts.
# With VELONYX_COPY_OTHER=path, another build of the program copies too, in
# its own turn of every round (the VM's speed drifts: only side-by-side ratios
# count).
# Usage: scripts/copy_many_speed.sh [rounds, default 5] [count, default 1000]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
count=${2:-1000}
if ! [ "$count" -ge 1 ] 2>/dev/null || [ "$count" -gt 2499 ]; then
  echo "count $count: between 1 and 2499 files (a panel lists 2500 entries with \"..\")" >&2
  exit 2
fi

scripts/deps.sh
. scripts/window_session.sh
session_build
scripts/build.sh --target convert_bench >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/velonyx-copymany-XXXXXX")
trap session_cleanup EXIT
build/convert_bench --make "$work/source" "$count"
first=$(find "$work/source" -name '*.SCR' -printf '%f\n' | sort | head -n 1)
last=$(find "$work/source" -name '*.SCR' -printf '%f\n' | sort | tail -n 1)
session_display

other=${VELONYX_COPY_OTHER:-}
# The file manager starts in the source folder with D:, the home folder, on
# an empty one in the right panel; "*" selects every file and F5 asks.
copy_ms() {  # round [program]
  local home="$work/home$1" own=$program
  [ -n "${2:-}" ] && program=$2
  mkdir "$home"
  session_start "$work/source" "$home" alt+F2 d asterisk F5
  session_settle
  "$probe" key --first "$home/$first" "$display" "$window" Return "$home/$last" 6912 0 || exit 1
  session_end
  program=$own
  local copied
  copied=$(find "$home" -name '*.SCR' -size 6912c | wc -l)
  [ "$copied" -eq "$count" ] || { echo "only $copied of $count files copied" >&2; exit 1; }
  rm -rf "$home"
}

v=()
o=()
c=()
for round in $(seq "$rounds"); do
  add_builds_time copy_ms "$round"
  add_time c cp_sources_ms "$round" "$last"
done
bv=$(best_of "${v[@]}")
bc=$(best_of "${c[@]}")
[ -n "$other" ] && echo "the other build best $(best_of "${o[@]}") ms"
awk -v v="$bv" -v c="$bc" -v n="$count" 'BEGIN {
  printf "F5 of %d files of 6912 bytes: velonyx %.1f ms (%.0f us a file), cp %.1f ms: %.2f times cp\n",
    n, v, 1000 * v / n, c, v / c }'
