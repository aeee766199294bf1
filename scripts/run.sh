#!/usr/bin/env bash
# Installs what is missing, builds, and starts Velonyx on the bundled samples.
# Extra arguments replace the default picture. The build is quiet unless it
# fails; then its messages are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! scripts/build.sh --target velonyx samples >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
# With no arguments the file manager starts in the folder of sample pictures.
if [ $# -eq 0 ]; then cd build/samples && exec ../velonyx; fi
exec build/velonyx "$@"
