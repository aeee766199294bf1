#!/usr/bin/env bash
# Installs clang and its sanitizer and libFuzzer runtimes from Debian when
# missing (used by the sanitizer and fuzzing scripts).
set -euo pipefail
exec "$(dirname "$0")/deps.sh" clang libclang-rt-14-dev
