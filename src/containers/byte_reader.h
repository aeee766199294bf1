// Bounds-checked little-endian reads over a container's bytes: every reader
// asks before it indexes, so a damaged file can never make it read past the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "containers/containers.h"

struct ByteSpan {
  std::span<const uint8_t> bytes;

  // True when `count` bytes from `at` lie inside the file.
  bool Has(size_t at, size_t count) const {
    return at <= bytes.size() && count <= bytes.size() - at;
  }
  uint8_t Byte(size_t at) const { return Has(at, 1) ? bytes[at] : 0; }
  uint32_t Word(size_t at) const { return Byte(at) | Byte(at + 1) << 8; }
  uint32_t Triple(size_t at) const { return Word(at) | static_cast<uint32_t>(Byte(at + 2)) << 16; }
  uint32_t Dword(size_t at) const { return Word(at) | Word(at + 2) << 16; }
};

// The screen of 6912 bytes at `at`, which the caller has checked lies inside.
inline ContainerScreen ScreenAt(std::span<const uint8_t> bytes, size_t at, std::string name) {
  ContainerScreen screen;
  screen.name = std::move(name);
  for (size_t i = 0; i < kContainerScreenBytes; ++i) screen.bytes[i] = bytes[at + i];
  return screen;
}

// A name field of `length` bytes with its trailing spaces (and zeros) cut.
inline std::string NameField(const ByteSpan& file, size_t at, size_t length) {
  std::string name;
  for (size_t i = 0; i < length && file.Has(at + i, 1); ++i) name += static_cast<char>(file.Byte(at + i));
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}
