# Shared by scripts/copy_speed.sh and scripts/convert_bench.sh (sourced): the
# real program in its window on a virtual X display, driven by keys, and the
# probe that times a key until a file is complete (scripts/file_probe.cpp).
# The caller sets `work` (a folder of its own) and removes it at the end.

# Builds the program and the probe.
. scripts/quiet_build.sh
session_build() {
  quiet_build velonyx
  probe=build/file_probe
  build_probe scripts/file_probe.cpp "$probe" -lX11
  program=$(pwd)/build/velonyx
}

xvfb=""
app=""
window=""
session_cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}

# Starts Xvfb on a display number it picks itself; sets `display`.
. scripts/virtual_display.sh
session_display() {
  start_virtual_display
  xvfb=$xvfb_pid
}

# Starts the file manager (/s1) in folder $1 with the home folder (drive D:)
# $2 and presses the keys after them (xdotool names), waiting a little after
# each. Sets `app` and `window`.
session_start() {
  local folder=$1 home=$2 key
  shift 2
  # Settings of its own: folders and options another run remembered must not count.
  mkdir -p "$work/config"
  (cd "$folder" && HOME="$home" XDG_CONFIG_HOME="$work/config" DISPLAY="$display" \
    SDL_VIDEODRIVER=x11 exec "$program" /s1 >/dev/null 2>"$work/program.err") &
  app=$!
  window=""
  for _ in $(seq 300); do
    window=$(DISPLAY=$display xdotool search --name '^Velonyx( |$)' 2>/dev/null | head -1) &&
      [ -n "$window" ] && break
    sleep 0.05
  done
  if [ -z "$window" ]; then
    local state="still running"
    if ! kill -0 "$app" 2>/dev/null; then
      wait "$app" && state="ended with 0" || state="ended with $?"
    fi
    echo "the window of $program did not appear within 15 s (the program $state)" >&2
    sed 's/^/  stderr: /' "$work/program.err" >&2
    exit 1
  fi
  sleep 0.5  # the first frame is drawn and the program waits for its first key
  for key in "$@"; do
    DISPLAY=$display xdotool key --window "$window" "$key"
    sleep 0.2
  done
}

# Esc until the program ends; fails when it does not, or ends with a failure.
session_end() {
  for _ in $(seq 4); do
    DISPLAY=$display xdotool key --window "$window" Escape 2>/dev/null || true
    for _ in $(seq 40); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$app" 2>/dev/null || break
  done
  wait "$app" || { echo "the program ended with a failure" >&2; exit 1; }
  app=""
}

# Nothing of the last round is still being written back.
session_settle() {
  sync
  sleep 0.3
}

# Runs a command that prints one time, not in a subshell (its failure ends the
# script), and adds the time to the array named by the first argument.
add_time() {
  local -n times=$1
  shift
  "$@" >"$work/ms"
  times+=("$(cat "$work/ms")")
}

best_of() { printf '%s\n' "$@" | sort -g | head -1; }

# One round of a measure of the program, $1, run by this build into the
# array v and, where $other names another build, by that one into o, each
# round's pair told on stderr. The measure takes the round and, for the other
# build, its path.
add_builds_time() {  # measure round
  add_time v "$1" "$2"
  if [ -n "${other:-}" ]; then
    add_time o "$1" "$2" "$other"
    echo "round $2: this build ${v[-1]} ms, $other ${o[-1]} ms" >&2
  fi
}

# The peer of a batch of SCR files: cp of every $work/source/*.SCR into a
# fresh folder for round $1, timed until the last of them, $2, is complete.
cp_sources_ms() {  # round last
  local folder="$work/copy$1"
  mkdir "$folder"
  session_settle
  "$probe" run "$folder/$2" 6912 -- cp "$work/source/"*.SCR "$folder/"
  rm -rf "$folder"
}
