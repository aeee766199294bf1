#!/usr/bin/env bash
# Keeps the includes of src/ running one way and the host inside src/platform.
# Every file has a row; no file includes a file of a higher row:
#   0 platform  1 picture  2 formats, containers  3 ui widgets, panel model
#   4 ui screen pieces, panel navigation  5 fileops  6 convert  7 shell
# Only src/platform includes SDL, X11 or POSIX headers, or threads, and the
# platform headers meant for the backends and the tests. src/containers
# includes nothing of the program but itself.
# Prints each offending include as file:line and fails if there is one.
# Usage: scripts/check_layers.sh [source folder, default src]
set -euo pipefail
cd "$(dirname "$0")/.."
src="${1:-src}"

find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 -r awk -v src="$src/" '
    # Row of a file by its path under src/; -1 for one outside the layers.
    # The files of ui/ and panels/ named here sit a row above their folder.
    function row(file) {
      if (file ~ /^platform\//) return 0
      if (file ~ /^picture\//) return 1
      if (file ~ /^formats\//) return 2
      if (file ~ /^containers\//) return 2
      if (file ~ /^ui\/(main_screen|about)\./) return 4
      if (file ~ /^ui\//) return 3
      if (file ~ /^panels\/(navigate|drive_window)\./) return 4
      if (file ~ /^panels\//) return 3
      if (file ~ /^fileops\//) return 5
      if (file ~ /^convert\//) return 6
      if (file ~ /^shell\//) return 7
      return -1
    }
    function fault(message) {
      printf "%s:%d: %s\n", FILENAME, FNR, message > "/dev/stderr"
      faults++
    }
    FNR == 1 {
      file = substr(FILENAME, length(src) + 1)
      own = row(file)
    }
    own >= 0 && /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
      included = $0
      sub(/^[ \t]*#[ \t]*include[ \t]*[<"]/, "", included)
      sub(/[>"].*/, "", included)
      if (own > 0 && included ~ /^(SDL|X11\/|sys\/|unistd\.h|fcntl\.h|dirent\.h|dlfcn\.h|pthread\.h|thread$|mutex$|shared_mutex$|condition_variable$)/) {
        fault("includes host header " included " (only src/platform may)")
        next
      }
      # The backends and the tests have platform headers of their own.
      if (own > 0 && included ~ /^platform\/(backend\.h|backend_services\.h|screen_changes\.h|test_hooks\.h|headless\.h|headless\/|sdl\/|dos\/dos_test_hooks\.h)/) {
        fault("includes " included ", which only the platform, its backends and the tests use")
        next
      }
      # Only quoted includes of a project folder have a row; a bare name is a
      # file of the same folder.
      if ($0 !~ /"/ || included !~ /\//) next
      # The container readers are pure parsers over bytes, usable from every
      # layer above: they include nothing of the program but one another.
      if (file ~ /^containers\// && included !~ /^containers\//) {
        fault("includes " included " (the container readers include only containers/)")
        next
      }
      other = row(included)
      if (other > own) fault("includes " included ", a higher layer (row " other " over row " own ")")
    }
    END {
      if (faults) {
        printf "Layering check failed: %d include(s) out of place.\n", faults > "/dev/stderr"
        exit 1
      }
    }' || exit 1
echo "Layering check passed."
