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
if [ $# -eq 0 ]; then set -- samples/testcard.scr; fi
rm -f "$log"
trap - EXIT
exec build/velonyx "$@"
