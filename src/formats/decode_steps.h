// What a reader does while a decoder runs, in the order of the file's bytes:
// at the start of each third (the readers drop typed-ahead keys there) and
// with each finished picture row (the SCR reader draws it at once). Decoders
// run without either, on bytes in memory, for tests and fuzzing.
#pragma once

#include <cstdint>
#include <span>

#include "picture/engine.h"

struct DecodeSteps {
  void (*thirdStart)(int third) = nullptr;
  // Row y is complete; `codes` are the 256 screen codes it is drawn with.
  void (*rowDone)(const void* context, int y,
                  std::span<const uint8_t, kPictureWidth> codes) = nullptr;
  const void* context = nullptr;
};
