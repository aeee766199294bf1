#!/usr/bin/env bash
# Installs what is missing, checks the direction of includes, builds, and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/check_layers.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)"
