#!/usr/bin/env bash
# Times `velonyx --convert png` on 1000 SCR files in one call against its
# floor, a small C program (scripts/create_floor.c) that only creates as many
# files of the PNGs' size, against `cp` of the same files (one call), and
# against a shell loop of ImageMagick's `convert SCR:...`. Every run writes
# into a folder of its own made just before it: a folder emptied after an
# earlier run keeps its grown index and would flatter the figure. The runs
# alternate (velonyx, floor, cp, ...) and the best of each is taken, since
# the machine may be shared. Targets: at most 1.5 times the floor, at most
# 2 times cp, at least 50 times faster than the ImageMagick loop.
# The pictures are the project's own test card (6912 bytes: bitmap,
# attributes, FLASH cells), written 1000 times under new names; ImageMagick's
# SCR reader takes only that size.
#   COUNT=n RUNS=n scripts/convert_speed.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --target velonyx samples >/dev/null
velonyx=$PWD/build/velonyx
count=${COUNT:-1000}
runs=${RUNS:-7}

work=$(mktemp -d "${TMPDIR:-/tmp}/velonyx-speed-XXXXXX")
trap 'rm -rf "$work"' EXIT
floor=$work/create_floor
cc -O2 -o "$floor" scripts/create_floor.c
mkdir "$work/src"
for ((i = 0; i < count; i++)); do cp build/samples/testcard.scr "$work/src/pic$i.scr"; done
cat "$work"/src/*.scr >/dev/null  # every run reads from the page cache
"$velonyx" --convert png --out "$work" "$work/src/pic0.scr"
size=$(stat -c %s "$work/pic0.png")

now() { date +%s%N; }
# Runs the command into the fresh folder $1 and prints the nanoseconds taken.
timed() {
  local dir=$1 start end
  shift
  mkdir "$dir"
  start=$(now)
  "$@"
  end=$(now)
  echo $((end - start))
}
min() { if (($1 == 0 || $2 < $1)); then echo "$2"; else echo "$1"; fi; }

t_velonyx=0 t_floor=0 t_cp=0
for ((r = 0; r < runs; r++)); do
  t=$(timed "$work/v$r" "$velonyx" --convert png --out "$work/v$r" "$work"/src/*.scr)
  t_velonyx=$(min "$t_velonyx" "$t")
  t=$(timed "$work/f$r" "$floor" "$work/f$r" "$count" "$size")
  t_floor=$(min "$t_floor" "$t")
  t=$(timed "$work/c$r" cp "$work"/src/*.scr "$work/c$r/")
  t_cp=$(min "$t_cp" "$t")
  [ "$(find "$work/v$r" -name '*.png' -size "${size}c" | wc -l)" -eq "$count" ] ||
    { echo "velonyx wrote too few files" >&2; exit 1; }
  rm -rf "$work/v$r" "$work/f$r" "$work/c$r"
done

magick_loop() {
  local f
  for f in "$work"/src/*.scr; do
    convert "SCR:$f" "$work/magick/$(basename "$f" .scr).png" || { echo "convert failed on $f" >&2; exit 1; }
  done
}
t_magick=$(timed "$work/magick" magick_loop)
[ "$(find "$work/magick" -name '*.png' | wc -l)" -eq "$count" ] || { echo "ImageMagick wrote too few files" >&2; exit 1; }

awk -v n="$count" -v s="$size" -v v="$t_velonyx" -v f="$t_floor" -v m="$t_magick" -v c="$t_cp" 'BEGIN {
  printf "%d SCR files to PNG (%d bytes each), each run into a fresh folder\n", n, s
  printf "  velonyx --convert png, one call      %8.3f s\n", v / 1e9
  printf "  floor: create %d files of %d bytes  %8.3f s\n", n, s, f / 1e9
  printf "  cp of the same files, one call       %8.3f s\n", c / 1e9
  printf "  ImageMagick convert, shell loop      %8.3f s\n", m / 1e9
  printf "velonyx / floor             %7.2f x  (target at most 1.5 x)  %s\n", v / f, (v / f <= 1.5 ? "met" : "MISSED")
  printf "velonyx / cp                %7.2f x  (target at most 2 x)    %s\n", v / c, (v / c <= 2 ? "met" : "MISSED")
  printf "ImageMagick loop / velonyx  %7.1f x  (target at least 50 x)  %s\n", m / v, (m / v >= 50 ? "met" : "MISSED")
  exit (v / f <= 1.5 && v / c <= 2 && m / v >= 50) ? 0 : 1
}'
