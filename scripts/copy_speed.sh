#!/usr/bin/env bash
# Measures F5 and F6 of the real program in its window under a virtual X
# display (Xvfb) on a 256 MiB file, against cp of the same file on the same
# disk, in one run. The program's time runs from the key that answers the last
# question to the moment the complete file stands under its name (and, for a
# move, the source is gone); cp's from its start to its end. Three cases:
#   new        F5 into an empty folder, against cp (target: at least 0.95 of
#              cp's throughput)
#   overwrite  F5 over an existing file of the same name, answered "Yes": the
#              replacement is flushed to disk before it takes the name
#   move       F6 into an empty folder: the copy is flushed before it takes
#              the name, then the folder, then the source is erased
# The last two are also set against cp followed by `sync` of the file, the
# same work with the flush. Rounds take turns between the program and cp, with
# the page cache written back before each; the best time of each counts.
# Usage: scripts/copy_speed.sh [rounds, default 5] [cases, default "new overwrite move"]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
read -r -a cases <<<"${2:-new overwrite move}"
limit=0.95
mib=256
size=$((mib * 1024 * 1024))

scripts/deps.sh
. scripts/window_session.sh
session_build
work=$(mktemp -d "${TMPDIR:-/tmp}/velonyx-copy-XXXXXX")
trap session_cleanup EXIT
mkdir "$work/SRC" "$work/DST" "$work/CP"
head -c "$size" /dev/urandom >"$work/SRC/BIG.BIN"
head -c "$size" /dev/zero >"$work/OLD.BIN"
session_display

# The file manager starts in SRC (the C: drive's folder of that name) with D:,
# the home folder, on DST; it shows D: in the right panel, selects BIG.BIN and
# presses the command key, leaving the last answer to the probe.
start_program() {
  session_start "$work/SRC" "$work/DST" alt+F2 d Down Insert "$@"
}

program_ms() {  # case
  local old=0 gone=()
  rm -f "$work/DST/BIG.BIN"
  case $1 in
    new) start_program F5 ;;
    overwrite)
      cp "$work/OLD.BIN" "$work/DST/BIG.BIN"
      old=$(stat -c %i "$work/DST/BIG.BIN")
      start_program F5 Return ;;
    move)
      start_program F6
      gone=("$work/SRC/BIG.BIN") ;;
  esac
  session_settle
  "$probe" key "$display" "$window" Return "$work/DST/BIG.BIN" "$size" "$old" ${gone[@]+"${gone[@]}"}
  cmp -s "$work/DST/BIG.BIN" "$work/CP/SOURCE.BIN" || { echo "the $1 copy differs" >&2; exit 1; }
  session_end
  [ -f "$work/SRC/BIG.BIN" ] || cp "$work/CP/SOURCE.BIN" "$work/SRC/BIG.BIN"
}

cp_ms() {  # case; with a second argument, cp then sync of the file
  rm -f "$work/CP/BIG.BIN"
  [ "$1" = overwrite ] && cp "$work/OLD.BIN" "$work/CP/BIG.BIN"
  session_settle
  if [ $# -gt 1 ]; then
    "$probe" run "$work/CP/BIG.BIN" "$size" -- sh -c 'cp "$1" "$2" && sync "$2"' sh \
      "$work/SRC/BIG.BIN" "$work/CP/BIG.BIN"
  else
    "$probe" run "$work/CP/BIG.BIN" "$size" -- cp "$work/SRC/BIG.BIN" "$work/CP/BIG.BIN"
  fi
}

mib_s() { awk -v ms="$1" -v m="$mib" 'BEGIN { printf "%.0f", m * 1000 / ms }'; }

cp "$work/SRC/BIG.BIN" "$work/CP/SOURCE.BIN"
failed=0
for case in "${cases[@]}"; do
  f=()
  c=()
  s=()
  for _ in $(seq "$rounds"); do
    add_time f program_ms "$case"
    add_time c cp_ms "$case"
    [ "$case" = new ] || add_time s cp_ms "$case" sync
  done
  bf=$(best_of "${f[@]}")
  bc=$(best_of "${c[@]}")
  line=$(awk -v f="$bf" -v c="$bc" 'BEGIN { printf "%.2f", c / f }')
  printf '%-9s velonyx %6.1f ms (%s MiB/s), cp %6.1f ms (%s MiB/s): %s of cp' \
    "$case" "$bf" "$(mib_s "$bf")" "$bc" "$(mib_s "$bc")" "$line"
  if [ "$case" = new ]; then
    printf ' (target %s)\n' "$limit"
    awk -v r="$line" -v l="$limit" 'BEGIN { exit !(r >= l) }' || failed=1
  else
    bs=$(best_of "${s[@]}")
    printf '; cp+sync %6.1f ms: %s of it\n' "$bs" \
      "$(awk -v f="$bf" -v s="$bs" 'BEGIN { printf "%.2f", s / f }')"
  fi
done
[ "$failed" -eq 0 ] || { echo "F5 of a new file below ${limit} of cp's throughput" >&2; exit 1; }
