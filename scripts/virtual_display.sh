# Sourced by the scripts that time or trace the program's window: starts Xvfb
# on a display number nobody uses, waits until it answers, and exports
# DISPLAY and SDL_VIDEODRIVER. `xvfb_pid` is left for the caller's cleanup.
start_virtual_display() {
  local display="" n
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display number" >&2; return 1; }
  Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do xwd -root -silent -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
  export DISPLAY=$display SDL_VIDEODRIVER=x11
}
