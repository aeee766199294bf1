#!/usr/bin/env bash
# Builds and runs the tests under a sanitizer, in a build folder of its own:
#   scripts/sanitize.sh asan   every test under AddressSanitizer + UBSan (build-asan)
#   scripts/sanitize.sh tsan   the timer, palette, flash and window tests under TSan (build-tsan)
# Extra arguments go to ctest (for example -R Timer).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:?usage: scripts/sanitize.sh asan|tsan [ctest arguments]}
shift
jobs=${VELONYX_JOBS:-6}

compilers=()
if command -v clang++ >/dev/null; then compilers=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++); fi

case "$kind" in
  asan)
    dir=build-asan
    sanitize=address,undefined
    # Leaks inside outside libraries (the D-Bus client, graphics modules SDL
    # unloads) are suppressed by name; every other leak fails the test.
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1
    export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    tests=()
    ;;
  tsan)
    dir=build-tsan
    sanitize=thread
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    tests=(-R '^(Timer|Palette|PaletteBuilder|Flash|SdlTicks|SdlWindow|SdlWindowWithoutDisplay)\.')
    ;;
  *)
    echo "usage: scripts/sanitize.sh asan|tsan [ctest arguments]" >&2
    exit 2
    ;;
esac

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compilers[@]}" \
  -DVELONYX_SANITIZE="$sanitize" >/dev/null
cmake --build "$dir" -j "$jobs" --target velonyx_tests velonyx_sdl_tests velonyx samples
ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${tests[@]}" "$@"
