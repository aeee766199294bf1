#!/usr/bin/env bash
# Builds the benchmarks as a Release build in build-release/ (headless backend,
# no tests) and runs them; extra arguments go to the benchmark binary.
# JOBS limits the parallel compile jobs (default: 4, fewer on a smaller machine),
# so that a build beside other work does not take every core.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cores="$(nproc)"
jobs="${JOBS:-$((cores < 4 ? cores : 4))}"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVELONYX_BUILD_TESTS=OFF -DVELONYX_BUILD_BENCH=ON >/dev/null
cmake --build build-release --target velonyx_bench -j "$jobs"
build-release/velonyx_bench "$@"
