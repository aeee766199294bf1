#!/usr/bin/env bash
# Installs what is missing, builds, and starts Velonyx on the bundled samples.
# Extra arguments replace the default picture.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --target velonyx samples >/dev/null
if [ $# -eq 0 ]; then set -- build/samples/testcard.scr; fi
exec build/velonyx "$@"
