#!/usr/bin/env bash
# Measures the CPU the real program uses over 10 s while it waits for a key,
# under a virtual X display. It starts the file manager in a fresh folder
# holding the sample test card (FLASH cells, so the palette keeps blinking),
# presses the given keys (xdotool key names; default: Down, which previews the
# test card), waits, then ends the program with Esc.
# Prints the share of one core and fails when it is 2 % or more.
#   scripts/idle_cpu.sh            the file manager with the test card previewed
#   scripts/idle_cpu.sh F1         the same keys a user would press, e.g. the About box
#   scripts/idle_cpu.sh -          no key at all
# VELONYX_IDLE_ARGS replaces the program's arguments (default /s1) and
# VELONYX_IDLE_EXTRA adds that many copies of the test card (A1.SCR, A2.SCR, ...,
# listed before it), for example the slideshow holding its first picture:
#   VELONYX_IDLE_ARGS="/s1 /t60" VELONYX_IDLE_EXTRA=1 scripts/idle_cpu.sh F9
#   VELONYX_IDLE_ARGS="/w /t60" VELONYX_IDLE_EXTRA=1 scripts/idle_cpu.sh -
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --target velonyx samples >/dev/null

keys=("$@")
[ ${#keys[@]} -eq 0 ] && keys=(Down)
[ "${keys[*]}" = "-" ] && keys=()
read -r -a args <<<"${VELONYX_IDLE_ARGS:-/s1}"
extra=${VELONYX_IDLE_EXTRA:-0}
limit_percent=2
seconds=10

samples=samples
[ -f build/samples/testcard.scr ] && samples=build/samples
work=$(mktemp -d)
config=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work" "$config"
}
trap cleanup EXIT
cp "$samples/testcard.scr" "$work/"
for i in $(seq 1 "$extra"); do cp "$samples/testcard.scr" "$work/A$i.SCR"; done

# shellcheck source=scripts/virtual_display.sh
. scripts/virtual_display.sh
start_virtual_display || exit 1
# Settings of its own: folders and options a user's run remembered must not count.
export XDG_CONFIG_HOME=$config

program=$(pwd)/build/velonyx
(cd "$work" && exec "$program" "${args[@]}" >/dev/null) &
app_pid=$!
window=""
for _ in $(seq 50); do
  window=$(xdotool search --name '^Velonyx( |$)' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the program's window did not appear" >&2; exit 1; }
for key in ${keys[@]+"${keys[@]}"}; do
  xdotool key --window "$window" "$key" 2>/dev/null
  sleep 0.3
done
sleep 1  # whatever the keys started settles first

# With the default keys the test card must be in the preview area (x1 at
# 191,143 on the 640x480 screen), or the figure would not mean anything.
if [ $# -eq 0 ]; then
  import -window "$window" "$work/shot.png"
  factor=$(($(identify -format %w "$work/shot.png") / 640))
  mean=$(convert "$work/shot.png" -crop "$((256 * factor))x$((192 * factor))+$((191 * factor))+$((143 * factor))" \
    -format '%[fx:mean]' info:)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.1) }' || { echo "the test card is not previewed" >&2; exit 1; }
fi

# Nanoseconds the scheduler accounted to each of the program's threads
# (/proc/PID/task/*/schedstat), summed: clock ticks would be a sample of
# 10 ms for a figure of a few ms. Its threads live all the while it waits.
run_ns() {
  awk '{ sum += $1 } END { printf "%d", sum }' /proc/"$app_pid"/task/*/schedstat
}
before=$(run_ns)
start=$(date +%s.%N)
sleep "$seconds"
after=$(run_ns)
end=$(date +%s.%N)

# Esc until the program ends: a box or a slideshow the keys opened takes one first.
for _ in $(seq 4); do
  xdotool key --window "$window" Escape 2>/dev/null || true
  for _ in $(seq 10); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null || break
done
if kill -0 "$app_pid" 2>/dev/null; then echo "the program did not end on Esc" >&2; exit 1; fi
wait "$app_pid" || { echo "the program ended with a failure" >&2; exit 1; }
app_pid=""

percent=$(awk -v t=$((after - before)) -v s="$start" -v e="$end" \
  'BEGIN { printf "%.2f", 100 * t / 1e9 / (e - s) }')
echo "CPU while waiting (arguments: ${args[*]}; keys: ${keys[*]-none}): ${percent} % of one core over ${seconds} s"
awk -v p="$percent" -v l="$limit_percent" 'BEGIN { exit !(p < l) }' ||
  { echo "more than the ${limit_percent} % allowed" >&2; exit 1; }
