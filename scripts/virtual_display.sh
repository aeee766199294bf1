# Sourced by the scripts that time or trace the program's window: starts Xvfb
# on a display number it picks itself (-displayfd, so two scripts or test runs
# never meet on one), and exports DISPLAY and SDL_VIDEODRIVER. Sets `display`;
# `xvfb_pid` is left for the caller's cleanup.
start_virtual_display() {
  local fifo number
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
  xvfb_pid=$!
  read -r number <"$fifo"
  rm -f "$fifo"
  [ -n "$number" ] || { echo "Xvfb did not start" >&2; return 1; }
  display=":$number"
  export DISPLAY=$display SDL_VIDEODRIVER=x11
}
