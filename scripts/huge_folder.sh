#!/usr/bin/env bash
# Measures the program in a folder of 1,000,000 entries: the CPU time and
# peak memory (RSS) the file manager needs until its first panel is shown and
# it waits for a key (target: 2 s, 200 MB), and the time and memory of
# `velonyx --convert bmp` of one picture there (target: 0.5 s). The folder
# holds exact-fit 8.3 names and long names that get generated ones.
# Not part of the test run: making the folder alone takes a while.
#   scripts/huge_folder.sh [entries]   (folder under $TMPDIR or /tmp; kept with KEEP=1)
#   VELONYX_HUGE_DIR=/tmp/velonyx-huge-XXXXXX scripts/huge_folder.sh   measures a kept folder again
#   VELONYX_HUGE_PROGRAM=path   measures another build of the program (default build/velonyx)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/virtual_display.sh
entries=${1:-1000000}
scripts/build.sh --target velonyx samples >/dev/null
program=$(realpath -m "${VELONYX_HUGE_PROGRAM:-build/velonyx}")
samples=samples
[ -f build/samples/testcard.scr ] && samples=build/samples

reuse=${VELONYX_HUGE_DIR:-}
dir=${reuse:-$(mktemp -d "${TMPDIR:-/tmp}/velonyx-huge-XXXXXX")}
xvfb_pid=""
app_pid=""
config=""
cleanup() {
  [ -n "$config" ] && rm -rf "$config"
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  if [ -n "$reuse" ] || [ "${KEEP:-0}" = 1 ]; then echo "folder kept: $dir"; else rm -rf "$dir"; fi
}
trap cleanup EXIT

# A third of each kind: exact fits, long names, names that differ only in case.
[ -n "$reuse" ] || python3 - "$dir" "$entries" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
flags = os.O_WRONLY | os.O_CREAT | os.O_EXCL
for i in range(count):
    kind = i % 3
    name = (f"IMG{i:05d}.SCR" if kind == 0 and i < 100000 * 3 else
            f"picture number {i}.scr" if kind == 1 else f"Shot{i}.scr")
    os.close(os.open(os.path.join(folder, name), flags, 0o644))
PY
cp "$samples/testcard.scr" "$dir/pic.scr"
rm -f "$dir/pic.bmp"
echo "folder: $dir ($(find "$dir" -maxdepth 1 -type f | wc -l) entries)"

# The converter: one picture of the folder to BMP.
stats=$( (cd "$dir" && /usr/bin/time -f "%e %M" "$program" --convert bmp pic.scr 2>&1 >/dev/null) | tail -1)
read -r seconds kib <<<"$stats"
echo "--convert bmp of one file: ${seconds} s, peak RSS $((kib / 1024)) MB (target 0.5 s)"

# The file manager in its window on a virtual display, until it is idle.
start_virtual_display
# No remembered settings: both panels start in the folder.
config=$(mktemp -d)
export XDG_CONFIG_HOME=$config
(cd "$dir" && exec "$program" >/dev/null) &
app_pid=$!
ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
hz=$(getconf CLK_TCK)
last=-1
# Idle: no CPU used over half a second, once the window is there.
for _ in $(seq 600); do
  sleep 0.5
  now=$(ticks)
  if [ "$now" = "$last" ] && xdotool search --name '^Velonyx( |$)' >/dev/null 2>&1; then break; fi
  last=$now
done
cpu=$(awk -v t="$(ticks)" -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }')
rss=$(awk '/VmHWM/ { printf "%d", $2 / 1024 }' "/proc/$app_pid/status")
echo "file manager start: ${cpu} s CPU, peak RSS ${rss} MB (target 2 s, 200 MB)"
window=$(xdotool search --name '^Velonyx( |$)' | head -1)
xdotool key --window "$window" Escape 2>/dev/null || true
sleep 0.5
