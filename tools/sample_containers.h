// Tapes, snapshots and disk images built in code, for the container tests and
// as sample files: each writer lays its format out field by field, so a
// reader taking a field from the wrong place finds the wrong screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A 6912-byte screen that differs from every other seed, with runs (which the
// snapshot compressors shorten) and 0xED bytes (which they must escape).
Bytes ScreenOf(uint8_t seed);

// A tape block: flag, payload, XOR checksum.
Bytes TapeBlock(uint8_t flag, const Bytes& payload);
// A 17-byte code header (in a 19-byte block) named `name`, loading `length` at `start`.
Bytes CodeHeader(std::string_view name, uint16_t length, uint16_t start);
// TAP: each block after its 2-byte length.
Bytes Tap(const std::vector<Bytes>& blocks);

// TZX: the signature, then raw blocks (ID first) as given.
Bytes Tzx(const std::vector<Bytes>& blocks);
Bytes TzxStandard(const Bytes& block);  // 0x10
Bytes TzxTurbo(const Bytes& block);     // 0x11
Bytes TzxPureData(const Bytes& block);  // 0x14
Bytes TzxText(std::string_view text);   // 0x30, skipped
Bytes TzxPause(uint16_t ms);            // 0x20, skipped

// 48 KiB of RAM from 0x4000 with `screen` at its start.
Bytes Ram48(const Bytes& screen);
// Eight 16 KiB banks, bank b filled from ScreenOf(0x40 + b) at its start.
std::vector<Bytes> Banks128();

Bytes Sna48(const Bytes& ram);
// 128K SNA with `paging` written to 0x7FFD (bank paging & 7 at 0xC000).
Bytes Sna128(const std::vector<Bytes>& banks, uint8_t paging);

// Z80 RLE: runs of five or more, and any two 0xED, as ED ED n b.
Bytes Z80Compress(const Bytes& data);
Bytes Z80v1(const Bytes& ram, bool compressed);
// v2 (extra header 23) or v3 (54): pages given as (page number, 16 KiB).
Bytes Z80v23(int extraLength, uint8_t hardware, uint8_t paging,
             const std::vector<std::pair<uint8_t, Bytes>>& pages, bool compressed);

// SZX for machine id (1 48K, 2 128K) with RAMP chunks of the given pages.
Bytes Szx(uint8_t machine, uint8_t paging, const std::vector<std::pair<uint8_t, Bytes>>& pages,
          bool compressed);

// TR-DOS files: name (up to 8), type letter, start, body.
struct TrdosFile {
  std::string name;
  char type;
  uint16_t start;
  Bytes body;
};
// A TRD image of `tracks` tracks holding the files one after another from
// track 1; `deleted` marks entry n as deleted.
Bytes Trd(const std::vector<TrdosFile>& files, size_t tracks = 160, int deleted = -1);
Bytes Scl(const std::vector<TrdosFile>& files);
Bytes Hobeta(const TrdosFile& file, bool goodChecksum = true);

// The bytes from `at` to `at` + 6912.
Bytes Slice(const Bytes& bytes, size_t at);

// A sample of each container, holding screens made from the test card.
struct SampleContainer {
  std::string name;
  Bytes data;
};
std::vector<SampleContainer> ContainerSamples();
