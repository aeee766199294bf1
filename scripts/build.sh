#!/usr/bin/env bash
# Configures (once) and builds everything into build/ (program, tests,
# benchmarks, samples). The build itself configures again when a CMake file
# changed, so an up-to-date configuration is not repeated.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ] || [ ! -f build/CMakeCache.txt ]; then
  log=$(mktemp)
  if ! cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi
cmake --build build "$@"
