#!/usr/bin/env bash
# Configures (once) and builds everything into build/ (program, tests,
# benchmarks, samples). The build itself configures again when a CMake file
# changed, so an up-to-date configuration is not repeated. With
# --program-only as the first argument a new configuration leaves the tests
# and benchmarks out, so that building the program needs none of the test
# tools; a later full build switches them on again.
set -euo pipefail
cd "$(dirname "$0")/.."
with=ON
if [ "${1:-}" = --program-only ]; then
  with=OFF
  shift
fi
configured=0
[ -f build/build.ninja ] && [ -f build/CMakeCache.txt ] && configured=1
# A folder configured without the tests gets them for a full build.
if [ $configured -eq 1 ] && [ $with = ON ] && grep -q '^VELONYX_BUILD_TESTS:BOOL=OFF' build/CMakeCache.txt; then
  configured=0
fi
if [ $configured -eq 0 ]; then
  log=$(mktemp)
  if ! cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVELONYX_BUILD_TESTS=$with -DVELONYX_BUILD_BENCH=$with >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  rm -f "$log"
fi
cmake --build build "$@"
