#!/usr/bin/env bash
# Installs what is missing, builds, and starts the Velonyx file manager in the
# folder of sample pictures. Arguments run the program with them instead,
# from the top of the checkout (a picture to view, /? for the usage text).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --target velonyx samples >/dev/null
program="$(pwd)/build/velonyx"
if [ $# -eq 0 ]; then
  cd samples
  exec "$program" /s1
fi
exec "$program" "$@"
