#!/usr/bin/env bash
# Builds and runs the tests under sanitizers, each in a build folder of its own:
#   scripts/sanitize.sh asan   every test under AddressSanitizer + UBSan (build-asan)
#   scripts/sanitize.sh tsan   the timer, palette, flash, window, parallel-converter and
#                              background-write and read-ahead tests
#                              under TSan (build-tsan)
# Extra arguments go to ctest (for example -R Timer).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-}
[ $# -gt 0 ] && shift
jobs=${VELONYX_JOBS:-6}

scripts/deps.sh
scripts/clang_deps.sh

case "$kind" in
  asan)
    dir=build-asan
    sanitize=address,undefined
    export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # Leaks inside outside libraries are suppressed by name (scripts/lsan.supp);
    # any other leak fails its test.
    export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
    targets=(velonyx_tests velonyx_sdl_tests velonyx)  # the shell tests run the program
    ;;
  tsan)
    dir=build-tsan
    sanitize=thread
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    targets=(velonyx_tests velonyx_sdl_tests)
    ;;
  *)
    echo "usage: scripts/sanitize.sh asan|tsan [ctest arguments]" >&2
    exit 2
    ;;
esac

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DVELONYX_SANITIZE="$sanitize" >/dev/null
cmake --build "$dir" -j "$jobs" --target "${targets[@]}"

window='^(SdlWindow|SdlWindowWithoutDisplay|SdlTicks|SdlGeometry|SdlKeyMapping|FileManagerWindow|ProgramWindow)\.'
if [ "$kind" = tsan ]; then
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" \
    -R '^(Timer|Palette|PaletteBuilder|Flash|SdlTicks|SdlWindow|SdlWindowWithoutDisplay|RunInParallel|RunInOrder|BackgroundReplace|DosReadAheadTest|ConvertTest)\.|^Converter\.(ManyFiles|Messages)' "$@"
  exit
fi

ctest --test-dir "$dir" --output-on-failure -j "$jobs" -E "$window" "$@"
# SDL unloads the X server's software GL driver when its window closes, and
# LeakSanitizer, which checks at exit, then finds the driver's blocks with
# nothing pointing at them and no module to name. Kept loaded for the run,
# the driver's own data still points at them and nothing is reported.
dri=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
LD_PRELOAD=${dri} ctest --test-dir "$dir" --output-on-failure -j "$jobs" -R "$window" "$@"
