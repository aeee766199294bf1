#!/usr/bin/env bash
# Figures of the real program in a window under a virtual X display (Xvfb),
# next to ImageMagick's `display` showing the same file:
#   idle CPU   share of one core over 10 s, after 2 s to settle (the test card
#              blinks its FLASH cells all the while)
#   RSS        resident memory then; threads  the process's threads then
#   start      exec to the first complete frame on the screen, median of 10
#   windows    top-level windows mapped during a start (the most seen)
# and the CPU one cursor key costs in the file manager with the x2 preview
# (the default), the program and the X server each: 500 keys alternating Down
# and Up between two pictures, each previewed, less the CPU the same time
# costs idle (FLASH blinking), divided by the keys; then the same for a key
# the program ignores (Scroll Lock), which is what any key costs: the
# program woken for its press and its release, the X server delivering them.
# CPU is the run time the scheduler accounted to each of the process's
# threads, in nanoseconds (the first field of /proc/PID/task/*/schedstat),
# not the clock ticks of /proc/PID/stat: ticks are samples, and on a tickless
# machine that mostly sleeps they miss or overcount short bursts of work. A
# thread that ends between two readings loses what it ran since the first.
# Usage: scripts/window_figures.sh [runs] [keys]
#   (runs for the median, default 10, 0 for the per-key figure alone; keys for
#   the per-key figure, default 500)
# VELONYX_WINDOW_PROGRAM names another build of the program to measure
# (for example an older one, to compare); default build/velonyx.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
keys=${2:-500}
samples=build/samples
program=$(realpath -m "${VELONYX_WINDOW_PROGRAM:-build/velonyx}")

scripts/deps.sh
. scripts/quiet_build.sh
quiet_build velonyx samples
probe=build/window_probe
build_probe scripts/window_probe.cpp "$probe" -lX11 -lXext

. scripts/virtual_display.sh
start_virtual_display
xvfb=$xvfb_pid
work=$(mktemp -d)
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
# Settings of their own: what a user's run remembered must not change the figures.
export XDG_CONFIG_HOME=$work/config

# One line a thread of process $1: its id and the nanoseconds it has run.
cpu_snapshot() {
  awk '{ n = split(FILENAME, part, "/"); print part[n - 1], $1 }' /proc/"$1"/task/*/schedstat 2>/dev/null || true
}
# Milliseconds run between two snapshots: each thread's growth, a thread born
# in between counted from zero.
cpu_ms_between() {
  awk 'NR == FNR { before[$1] = $2; next }
    { run += $2 - ($1 in before ? before[$1] : 0) }
    END { printf "%.6f", run / 1e6 }' <(echo "$1") <(echo "$2")
}
status_field() { awk -v f="$2:" '$1 == f {print $2}' "/proc/$1/status"; }

# idle CPU %, RSS MB and threads of a command left running
idle_figures() {
  DISPLAY=$display "$@" >/dev/null 2>&1 &
  local pid=$!
  sleep 2
  local before after t0 t1 run_ms rss threads
  before=$(cpu_snapshot "$pid"); t0=$(date +%s.%N)
  sleep 10
  after=$(cpu_snapshot "$pid"); t1=$(date +%s.%N)
  run_ms=$(cpu_ms_between "$before" "$after")
  rss=$(status_field "$pid" VmRSS)
  threads=$(status_field "$pid" Threads)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v ms="$run_ms" -v a="$t0" -v b="$t1" -v rss="$rss" -v th="$threads" \
    'BEGIN { printf "%9.2f %% %7.1f MB %8d", 100 * ms / 1000 / (b - a), rss / 1024, th }'
}

# CPU of the program and of the X server per cursor key, in milliseconds:
# the file manager in a folder of two pictures, the x2 preview, keys
# alternating Down and Up (each moves the cursor one row and previews the
# other picture), sent 25 ms apart so that none is typed ahead of a wait and
# dropped. The same span without keys is measured first and taken
# off, so FLASH blinking and the X server's own housekeeping do not count; so
# is what the X server spends on xdotool's own requests, measured by sending
# the same keys to the root window before the program starts.
# $1 says what is measured, the rest are the two keys taken in turn.
key_figures() {
  local what=$1 sequence=() i
  for ((i = 0; i < keys; i += 2)); do sequence+=("$2" "$3"); done
  local root x0 x1 inject_x
  root=$(DISPLAY=$display xwininfo -root | awk '/Window id:/ {print $4}')
  x0=$(cpu_snapshot "$xvfb")
  DISPLAY=$display xdotool key --delay 25 --window "$root" "${sequence[@]}" >/dev/null 2>&1
  x1=$(cpu_snapshot "$xvfb")
  inject_x=$(cpu_ms_between "$x0" "$x1")
  local folder=$work/keys
  mkdir -p "$folder"
  cp "$samples/testcard.scr" "$folder/A.SCR"
  cp "$samples/bitmap.scr" "$folder/B.SCR"
  (cd "$folder" && HOME=$work DISPLAY=$display exec "$program" >/dev/null 2>&1) &
  local pid=$! window=""
  for _ in $(seq 100); do
    window=$(DISPLAY=$display xdotool search --name '^Velonyx( |$)' 2>/dev/null | head -1) &&
      [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the program's window did not appear" >&2; kill "$pid"; return 1; }
  DISPLAY=$display xdotool key --window "$window" Down 2>/dev/null  # onto A.SCR
  sleep 1
  local t0 t1 p0 p1 idle_p idle_x busy_p busy_x idle_s busy_s
  # The idle span first, as long as the keys will take.
  idle_s=$(awk -v k="$keys" 'BEGIN { printf "%.3f", k * 0.025 }')
  p0=$(cpu_snapshot "$pid"); x0=$(cpu_snapshot "$xvfb"); t0=$(date +%s.%N)
  sleep "$idle_s"
  p1=$(cpu_snapshot "$pid"); x1=$(cpu_snapshot "$xvfb"); t1=$(date +%s.%N)
  idle_p=$(cpu_ms_between "$p0" "$p1"); idle_x=$(cpu_ms_between "$x0" "$x1")
  idle_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
  p0=$(cpu_snapshot "$pid"); x0=$(cpu_snapshot "$xvfb"); t0=$(date +%s.%N)
  DISPLAY=$display xdotool key --delay 25 --window "$window" "${sequence[@]}" 2>/dev/null
  sleep 0.2  # the last key's frame
  p1=$(cpu_snapshot "$pid"); x1=$(cpu_snapshot "$xvfb"); t1=$(date +%s.%N)
  busy_p=$(cpu_ms_between "$p0" "$p1"); busy_x=$(cpu_ms_between "$x0" "$x1")
  busy_s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
  local rss
  rss=$(status_field "$pid" VmRSS)
  DISPLAY=$display xdotool key --window "$window" Escape 2>/dev/null || true
  for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v bp="$busy_p" -v bx="$busy_x" -v ip="$idle_p" -v ix="$idle_x" -v bs="$busy_s" \
    -v is="$idle_s" -v k="$keys" -v rss="$rss" -v inj="$inject_x" -v what="$what" 'BEGIN {
      p = (bp - ip * bs / is) / k; x = (bx - ix * bs / is - inj) / k
      if (p < 0) p = 0; if (x < 0) x = 0
      printf "CPU per %s (%d keys, %.1f s): program %.2f ms, X server %.2f ms, together %.2f ms\n", what, k, bs, p, x, p + x
      printf "  (raw over the keys: program %.2f ms, X server %.2f ms a key, of which %.2f ms for xdotool'"'"'s requests; idle over the same span: program %.2f %%, X server %.2f %% of a core; RSS after the keys %.1f MB)\n", bp / k, bx / k, inj / k, 100 * ip / 1000 / is, 100 * ix / 1000 / is, rss / 1024
    }'
}

# The programs compared, one a row: a label and the command.
labels=(
  "velonyx testcard.scr (FLASH)"
  "velonyx colour16.bmp"
  "display colour16.bmp"
  "velonyx testcard.scr, GL renderer forced"
)
row_command() {
  case $1 in
    0) echo "$program" $samples/testcard.scr ;;
    1) echo "$program" $samples/colour16.bmp ;;
    2) echo display $samples/colour16.bmp ;;
    3) echo env VELONYX_RENDERER=gpu "$program" $samples/testcard.scr ;;
  esac
}

all_key_figures() {
  key_figures "cursor key with the x2 preview" Down Up
  key_figures "key the program ignores" Scroll_Lock Scroll_Lock
}

if [ "$runs" -eq 0 ]; then
  all_key_figures
  exit 0
fi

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
all_key_figures
echo "Xvfb 1280x1024x24 on $display; $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg); start is the median of $runs runs."
