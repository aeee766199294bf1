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

# The programs compared, one a row: a label and the command.
labels=(
  "velonyx samples/testcard.scr (FLASH)"
  "velonyx samples/colour16.bmp"
  "display samples/colour16.bmp"
  "velonyx testcard.scr, GL renderer forced"
)
row_command() {
  case $1 in
    0) echo build/velonyx samples/testcard.scr ;;
    1) echo build/velonyx samples/colour16.bmp ;;
    2) echo display samples/colour16.bmp ;;
    3) echo env VELONYX_RENDERER=gpu build/velonyx samples/testcard.scr ;;
  esac
}

idle=()
for i in "${!labels[@]}"; do
  # shellcheck disable=SC2046
  idle[i]=$(idle_figures $(row_command "$i"))
done

# Start-up runs take turns between the rows, so that every row sees the same
# load of the machine.
declare -A times
mapped=()
for run in $(seq "$runs"); do
  for i in "${!labels[@]}"; do
    # shellcheck disable=SC2046
    line=$("$probe" "$display" 1.8 -- $(row_command "$i") 2>/dev/null | grep first_complete_ms) ||
      line="first_complete_ms=-1 mapped=0"
    t=${line#first_complete_ms=}
    times[$i,$run]=${t%% *}
    m=${line##*mapped=}
    [ "$m" -gt "${mapped[i]:-0}" ] && mapped[i]=$m
    sleep 0.2
  done
done

median() { sort -n | awk '{a[NR] = $1} END {print NR % 2 ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

printf '%-40s %10s %10s %8s %13s %8s\n' "" "idle CPU" "RSS" "threads" "start" "windows"
for i in "${!labels[@]}"; do
  med=$(for run in $(seq "$runs"); do echo "${times[$i,$run]}"; done | median)
  printf '%-40s%s %10.1f ms %8d\n' "${labels[i]}" "${idle[i]}" "$med" "${mapped[i]:-0}"
done
echo "Xvfb 1280x1024x24 on $display; $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg); start is the median of $runs runs."
