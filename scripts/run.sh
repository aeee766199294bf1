#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Velonyx file manager in the
# folder of sample pictures. Arguments run the program with them instead,
# from the top of the checkout (a picture to view, /? for the usage text).
# The build is quiet unless it fails; then its messages are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what building and running need; the test tools come with scripts/test.sh.
scripts/deps.sh --build
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! scripts/build.sh --program-only --target velonyx samples >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
program="$(pwd)/build/velonyx"
if [ $# -eq 0 ]; then
  cd build/samples
  exec "$program" /s1
fi
exec "$program" "$@"
