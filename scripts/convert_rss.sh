#!/usr/bin/env bash
# The converter's peak memory over a long call: `velonyx --convert png` of
# 100,000 SCR files (hard links to the test card) in one call into a fresh
# folder, measured by /usr/bin/time -v. Target: at most 30 MiB.
#   scripts/convert_rss.sh [count, default 100000]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --target velonyx samples >/dev/null
velonyx=$PWD/build/velonyx
count=${1:-100000}
limit_kib=$((30 * 1024))

work=$(mktemp -d "${TMPDIR:-/tmp}/velonyx-rss-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/src" "$work/out"
# Hard links of the test card (perl-base is part of every Debian system; a
# process per link would take minutes). A file takes at most 65,000 links on
# ext4: a new original every 60,000.
perl -e '
  my ($from, $dir, $count) = @ARGV;
  my $original;
  for my $i (0 .. $count - 1) {
    my $name = "$dir/pic$i.scr";
    if ($i % 60000 == 0) {
      system("cp", $from, $name) == 0 or die "cp: $!";
      $original = $name;
    } else {
      link($original, $name) or die "link $name: $!";
    }
  }' build/samples/testcard.scr "$work/src" "$count"
# 100,000 names are more than the usual limit on a command line allows.
ulimit -s unlimited 2>/dev/null || ulimit -s 262144
cd "$work/src"
/usr/bin/time -v -o "$work/time.txt" "$velonyx" --convert png --out "$work/out" -- pic*.scr
written=$(find "$work/out" -name '*.png' | wc -l)
[ "$written" -eq "$count" ] || { echo "only $written of $count files written" >&2; exit 1; }
rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt")
wall=$(awk -F': ' '/Elapsed/ { print $2 }' "$work/time.txt")
awk -v n="$count" -v r="$rss" -v l="$limit_kib" -v w="$wall" 'BEGIN {
  printf "%d SCR files to PNG in one call: peak RSS %.1f MiB (target at most %d MiB) in %s  %s\n",
         n, r / 1024, l / 1024, w, (r <= l ? "met" : "MISSED")
  exit !(r <= l)
}'
