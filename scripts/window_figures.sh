#!/usr/bin/env bash
# Figures of the real program in a window under a virtual X display (Xvfb),
# next to ImageMagick's `display` showing the same file:
#   idle CPU   share of one core over 10 s, after 2 s to settle (the test card
#              blinks its FLASH cells all the while)
#   RSS        resident memory then; threads  the process's threads then
#   start      exec to the first complete frame on the screen, median of 10
#   windows    top-level windows mapped during a start (the most seen)
# Usage: scripts/window_figures.sh [runs]   (runs for the median, default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}

scripts/deps.sh
log=$(mktemp)
if ! scripts/build.sh --target velonyx samples >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
probe=build/window_probe
if [ ! -x "$probe" ] || [ scripts/window_probe.cpp -nt "$probe" ]; then
  c++ -O2 -std=c++17 -Wall -Wextra scripts/window_probe.cpp -lX11 -lXext -o "$probe"
fi

# A virtual display on a number Xvfb picks itself.
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r number <"$fifo"
rm -f "$fifo"
display=":$number"
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
status_field() { awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status"; }

# idle CPU %, RSS MB and threads of a command left running
idle_figures() {
  DISPLAY=$display "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 2
  local before after hz rss threads
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks "$pid")
  sleep 10
  after=$(cpu_ticks "$pid")
  rss=$(status_field "$pid" VmRSS)
  threads=$(status_field "$pid" Threads)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v t=$((after - before)) -v hz="$hz" -v rss="$rss" -v th="$threads" \
    'BEGIN { printf "%9.2f %% %7.1f MB %8d", 100 * t / hz / 10, rss / 1024, th }'
}

# median start time in ms and the most windows mapped over the runs
start_figures() {
  local times=() mapped=0 line t m
  for _ in $(seq "$runs"); do
    line=$("$probe" "$display" 1.8 -- "$@" 2>/dev/null | grep first_complete_ms)
    t=${line#first_complete_ms=}
    t=${t%% *}
    m=${line##*mapped=}
    times+=("$t")
    [ "$m" -gt "$mapped" ] && mapped=$m
    sleep 0.2
  done
  printf '%s\n' "${times[@]}" | sort -n |
    awk -v m="$mapped" '{a[NR] = $1} END {
      med = NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
      printf "%10.1f ms %8d", med, m }'
}

row() {
  local label=$1
  shift
  printf '%-40s' "$label"
  idle_figures "$@"
  start_figures "$@"
  echo
}

printf '%-40s %10s %10s %8s %13s %8s\n' "" "idle CPU" "RSS" "threads" "start" "windows"
row "velonyx samples/testcard.scr (FLASH)" build/velonyx samples/testcard.scr
row "velonyx samples/colour16.bmp" build/velonyx samples/colour16.bmp
row "display samples/colour16.bmp" display samples/colour16.bmp
row "velonyx testcard.scr, GL renderer forced" env VELONYX_RENDERER=gpu build/velonyx samples/testcard.scr
echo "Xvfb 1280x1024x24 on $display; $(nproc) cores; start is the median of $runs runs."
