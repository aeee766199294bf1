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
log=$(mktemp)
if ! scripts/build.sh --target velonyx >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
probe=build/copy_probe
if [ ! -x "$probe" ] || [ scripts/copy_probe.cpp -nt "$probe" ]; then
  c++ -O2 -std=c++17 -Wall -Wextra scripts/copy_probe.cpp -lX11 -o "$probe"
fi
program=$(pwd)/build/velonyx

work=$(mktemp -d "${TMPDIR:-/tmp}/velonyx-copy-XXXXXX")
xvfb=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/SRC" "$work/DST" "$work/CP"
head -c "$size" /dev/urandom >"$work/SRC/BIG.BIN"
head -c "$size" /dev/zero >"$work/OLD.BIN"

fifo="$work/display"
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r number <"$fifo"
display=":$number"

# Starts the file manager in SRC (the C: drive's folder of that name) with D:,
# the home folder, on DST; shows D: in the right panel, selects BIG.BIN and
# presses the command key, leaving the last answer to the probe. Sets `app`
# and `window`.
window=""
start_program() {  # command key, then the keys of the questions before the last
  (cd "$work/SRC" && HOME="$work/DST" DISPLAY="$display" SDL_VIDEODRIVER=x11 \
    exec "$program" /s1 >/dev/null 2>&1) &
  app=$!
  window=""
  for _ in $(seq 300); do
    window=$(DISPLAY=$display xdotool search --name '^Velonyx$' 2>/dev/null | head -1) &&
      [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "the program's window did not appear" >&2; exit 1; }
  local key
  for key in alt+F2 d Down Insert "$@"; do
    DISPLAY=$display xdotool key --window "$window" "$key"
    sleep 0.2
  done
}

end_program() {
  for _ in $(seq 4); do
    DISPLAY=$display xdotool key --window "$window" Escape 2>/dev/null || true
    for _ in $(seq 20); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$app" 2>/dev/null || break
  done
  wait "$app" || { echo "the program ended with a failure" >&2; exit 1; }
  app=""
}

settle() {  # nothing of the last round is still being written back
  sync
  sleep 0.3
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
  settle
  "$probe" key "$display" "$window" Return "$work/DST/BIG.BIN" "$size" "$old" ${gone[@]+"${gone[@]}"}
  cmp -s "$work/DST/BIG.BIN" "$work/CP/SOURCE.BIN" || { echo "the $1 copy differs" >&2; exit 1; }
  end_program
  [ -f "$work/SRC/BIG.BIN" ] || cp "$work/CP/SOURCE.BIN" "$work/SRC/BIG.BIN"
}

cp_ms() {  # case; with a second argument, cp then sync of the file
  rm -f "$work/CP/BIG.BIN"
  [ "$1" = overwrite ] && cp "$work/OLD.BIN" "$work/CP/BIG.BIN"
  settle
  if [ $# -gt 1 ]; then
    "$probe" run "$work/CP/BIG.BIN" "$size" -- sh -c 'cp "$1" "$2" && sync "$2"' sh \
      "$work/SRC/BIG.BIN" "$work/CP/BIG.BIN"
  else
    "$probe" run "$work/CP/BIG.BIN" "$size" -- cp "$work/SRC/BIG.BIN" "$work/CP/BIG.BIN"
  fi
}

best() { printf '%s\n' "$@" | sort -g | head -1; }
mib_s() { awk -v ms="$1" -v m="$mib" 'BEGIN { printf "%.0f", m * 1000 / ms }'; }

cp "$work/SRC/BIG.BIN" "$work/CP/SOURCE.BIN"
failed=0
for case in "${cases[@]}"; do
  f=()
  c=()
  s=()
  for _ in $(seq "$rounds"); do
    program_ms "$case" >"$work/ms"
    f+=("$(cat "$work/ms")")
    cp_ms "$case" >"$work/ms"
    c+=("$(cat "$work/ms")")
    if [ "$case" != new ]; then
      cp_ms "$case" sync >"$work/ms"
      s+=("$(cat "$work/ms")")
    fi
  done
  bf=$(best "${f[@]}")
  bc=$(best "${c[@]}")
  line=$(awk -v f="$bf" -v c="$bc" 'BEGIN { printf "%.2f", c / f }')
  printf '%-9s velonyx %6.1f ms (%s MiB/s), cp %6.1f ms (%s MiB/s): %s of cp' \
    "$case" "$bf" "$(mib_s "$bf")" "$bc" "$(mib_s "$bc")" "$line"
  if [ "$case" = new ]; then
    printf ' (target %s)\n' "$limit"
    awk -v r="$line" -v l="$limit" 'BEGIN { exit !(r >= l) }' || failed=1
  else
    bs=$(best "${s[@]}")
    printf '; cp+sync %6.1f ms: %s of it\n' "$bs" \
      "$(awk -v f="$bf" -v s="$bs" 'BEGIN { printf "%.2f", s / f }')"
  fi
done
[ "$failed" -eq 0 ] || { echo "F5 of a new file below ${limit} of cp's throughput" >&2; exit 1; }
