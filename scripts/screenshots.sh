#!/usr/bin/env bash
# Makes the README's screenshots with the program itself on the headless screen
# (tools/screenshots.cpp): the viewer, the file manager with its preview, and
# the Convert dialog, written into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --target screenshots >/dev/null
build/screenshots docs/screenshots
