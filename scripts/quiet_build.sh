# Sourced by the measuring scripts: builds what they run, printing the build's
# output only when it fails, and compiles a probe of theirs when its source
# is newer than the probe.
quiet_build() {  # targets for scripts/build.sh
  local log
  log=$(mktemp)
  if ! scripts/build.sh --target "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
}

build_probe() {  # source, program, libraries
  local source=$1 program=$2
  shift 2
  if [ ! -x "$program" ] || [ "$source" -nt "$program" ]; then
    c++ -O2 -std=c++17 -Wall -Wextra "$source" "$@" -o "$program"
  fi
}
