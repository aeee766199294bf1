#!/usr/bin/env bash
# Builds and runs the benchmarks (headless backend).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --target velonyx_bench
build/velonyx_bench "$@"
