#!/usr/bin/env bash
# Long fuzzing runs: every target (or those named) for the given number of
# minutes, 60 by default, growing the corpus kept in build-fuzz/corpus.
#
#   scripts/fuzz_long.sh [minutes] [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
[ $# -gt 0 ] && shift
exec scripts/fuzz.sh --time $((minutes * 60)) "$@"
