# Sanitizer and fuzzing builds, each in a build folder of its own:
#   build-asan  -DVELONYX_SANITIZE=address,undefined   the whole suite under ASan+UBSan
#   build-tsan  -DVELONYX_SANITIZE=thread              the threaded tests under TSan
#   build-fuzz  -DVELONYX_FUZZ=ON (clang)              libFuzzer targets of the decoders
set(VELONYX_SANITIZE "" CACHE STRING
    "Sanitizers for every target: address,undefined or thread (empty: none)")
option(VELONYX_FUZZ "Build the libFuzzer targets under fuzz/ (needs clang)" OFF)

if(VELONYX_SANITIZE)
  # Assertions stay on: a sanitizer build is there to catch mistakes.
  add_compile_options(-fsanitize=${VELONYX_SANITIZE} -fno-omit-frame-pointer -UNDEBUG)
  add_link_options(-fsanitize=${VELONYX_SANITIZE})
  if(VELONYX_SANITIZE MATCHES "undefined")
    # Undefined behaviour ends the test that hit it, so CI cannot miss it.
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

if(VELONYX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VELONYX_FUZZ needs clang (CXX=clang++)")
  endif()
  # Everything is instrumented for edge coverage; only the fuzz targets link
  # the fuzzer's main. Comparisons are not traced: the decoders compare in
  # every pixel block, and a call per comparison would slow them down fifty
  # times for no gain (their branches do not guard magic values; the seeds
  # carry valid headers).
  # Scope poisoning of the decoders' small block arrays, redone for every
  # block, would cost a third of the speed and guards nothing a span-based
  # decoder does. -O3 whatever the build type.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-coverage=trace-cmp -fno-sanitize-address-use-after-scope
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O3)
  add_link_options(-fsanitize=address,undefined)
endif()
