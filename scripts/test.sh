#!/usr/bin/env bash
# Installs what is missing, checks the direction of includes, builds, and runs
# every test. With --all (CI) also the sanitizer suites and the fuzz smoke runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/check_layers.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The extra builds behind --all, each in a folder of its own.
if [ "${1:-}" = --all ]; then
  scripts/sanitize.sh asan
  scripts/sanitize.sh tsan
  scripts/fuzz.sh --time 60
fi
