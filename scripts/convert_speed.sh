#!/usr/bin/env bash
# Times `velonyx --convert png` on 1000 SCR files in one call against a shell
# loop of ImageMagick's `convert SCR:...` and against `cp` of the same files
# (one call), and prints both ratios. Targets: at least 50 times faster than
# the ImageMagick loop, and at most 2 times cp's time.
# The pictures are the project's own test card (6912 bytes: bitmap, attributes,
# FLASH cells), written 1000 times under new names; ImageMagick's SCR reader
# takes only that size.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --target velonyx samples >/dev/null
velonyx=$PWD/build/velonyx
count=${COUNT:-1000}

work=$(mktemp -d "${TMPDIR:-/tmp}/velonyx-speed-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/src" "$work/velonyx" "$work/magick" "$work/cp"
for ((i = 0; i < count; i++)); do cp build/samples/testcard.scr "$work/src/pic$i.scr"; done
cat "$work"/src/*.scr >/dev/null  # every run reads from the page cache

now() { date +%s%N; }
# Seconds taken by the command, the best of $1 runs (each into an empty folder).
best() {
  local runs=$1 dir=$2 best=0 start end
  shift 2
  for ((r = 0; r < runs; r++)); do
    rm -rf "${dir:?}"/*
    start=$(now)
    "$@"
    end=$(now)
    if ((best == 0 || end - start < best)); then best=$((end - start)); fi
  done
  echo "$best"
}

magick_loop() {
  local f
  for f in "$work"/src/*.scr; do
    convert "SCR:$f" "$work/magick/$(basename "$f" .scr).png" || { echo "convert failed on $f" >&2; exit 1; }
  done
}

t_velonyx=$(best 5 "$work/velonyx" "$velonyx" --convert png --out "$work/velonyx" "$work"/src/*.scr)
t_cp=$(best 5 "$work/cp" cp "$work"/src/*.scr "$work/cp/")
t_magick=$(best 1 "$work/magick" magick_loop)
for dir in velonyx magick; do
  [ "$(find "$work/$dir" -name '*.png' | wc -l)" -eq "$count" ] || { echo "$dir wrote too few files" >&2; exit 1; }
done

awk -v n="$count" -v v="$t_velonyx" -v m="$t_magick" -v c="$t_cp" 'BEGIN {
  printf "%d SCR files to PNG\n", n
  printf "  velonyx --convert png, one call  %8.3f s\n", v / 1e9
  printf "  ImageMagick convert, shell loop  %8.3f s\n", m / 1e9
  printf "  cp of the same files, one call   %8.3f s\n", c / 1e9
  printf "ImageMagick loop / velonyx  %7.1f x  (target at least 50 x)  %s\n", m / v, (m / v >= 50 ? "met" : "MISSED")
  printf "velonyx / cp                %7.2f x  (target at most 2 x)    %s\n", v / c, (v / c <= 2 ? "met" : "MISSED")
  exit (m / v >= 50 && v / c <= 2) ? 0 : 1
}'
