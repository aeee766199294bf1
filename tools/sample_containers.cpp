/*
 * Builds tape, snapshot and disk images in memory as byte vectors, wrapping screens in the framing
 * a reader has to undo. Small little-endian helpers append fields to a growing buffer, so the
 * order of calls in a writer is largely the layout of its format. Writers nest: a screen goes into
 * TapeBlock, that into a TZX block, and those into Tzx, while the snapshot writers take memory
 * from Ram48 or Banks128. Nothing is kept between calls. ContainerSamples joins the writers into a
 * set of named files.
 */
#include "sample_containers.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "sample_pictures.h"

namespace {

// Low byte first. Bits above 16 are dropped, which PutTriple and PutDword rely on when they pass
// their whole value here.
void PutWord(Bytes& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}
void PutTriple(Bytes& out, uint32_t value) {
  PutWord(out, value);
  out.push_back(static_cast<uint8_t>(value >> 16));
}
void PutDword(Bytes& out, uint32_t value) {
  PutWord(out, value);
  PutWord(out, value >> 16);
}
// Writes exactly `length` bytes: shorter text is filled with `pad` and longer text is cut, so the
// fields after it keep their offsets.
void PutText(Bytes& out, std::string_view text, size_t length, char pad) {
  for (size_t i = 0; i < length; ++i) out.push_back(static_cast<uint8_t>(i < text.size() ? text[i] : pad));
}
void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

constexpr size_t kBank = 16384;

}  // namespace

Bytes ScreenOf(uint8_t seed) {
  Bytes screen(6912);
  // Multiplying by an odd number modulo 2^32 keeps the start states of different seeds distinct.
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < screen.size(); ++i) {
    if ((i / 256) % 3 == 0) {
      screen[i] = seed;  // a run
    } else {
      state = state * 1103515245u + 12345u;
      screen[i] = static_cast<uint8_t>(state >> 16);
    }
  }
  // Set after the loop, which would overwrite them. Offsets 300 and 400 lie in the second 256-byte
  // block, which is noise, so the runs stay whole.
  screen[300] = screen[301] = 0xED;  // a pair the compressor must escape
  screen[400] = 0xED;
  return screen;
}

Bytes TapeBlock(uint8_t flag, const Bytes& payload) {
  Bytes block{flag};
  Append(block, payload);
  // The sum takes in the flag too, so XOR over the finished block, checksum included, gives zero.
  uint8_t sum = 0;
  for (uint8_t b : block) sum ^= b;
  block.push_back(sum);
  return block;
}

Bytes CodeHeader(std::string_view name, uint16_t length, uint16_t start) {
  Bytes header{3};  // CODE
  PutText(header, name, 10, ' ');
  PutWord(header, length);
  PutWord(header, start);
  PutWord(header, 32768);
  return TapeBlock(0x00, header);
}

Bytes Tap(const std::vector<Bytes>& blocks) {
  Bytes tap;
  for (const Bytes& block : blocks) {
    // The length counts the flag and checksum: a 6912-byte screen gives 6914, stored as 02 1B.
    PutWord(tap, static_cast<uint32_t>(block.size()));
    Append(tap, block);
  }
  return tap;
}

Bytes Tzx(const std::vector<Bytes>& blocks) {
  Bytes tzx;
  PutText(tzx, "ZXTape!\x1A", 8, 0);
  tzx.push_back(1);
  tzx.push_back(20);
  for (const Bytes& block : blocks) Append(tzx, block);
  return tzx;
}

Bytes TzxStandard(const Bytes& block) {
  Bytes out{0x10};
  PutWord(out, 1000);
  PutWord(out, static_cast<uint32_t>(block.size()));
  Append(out, block);
  return out;
}

// The tape block starts 19 bytes from the ID: 1 for the ID, 12 of timings, 1 for the used bits, 2
// for the pause and 3 for the length.
Bytes TzxTurbo(const Bytes& block) {
  Bytes out{0x11};
  for (uint16_t timing : {1500, 500, 500, 1000, 2000, 3000}) PutWord(out, timing);
  out.push_back(8);  // used bits of the last byte
  PutWord(out, 1000);
  PutTriple(out, static_cast<uint32_t>(block.size()));
  Append(out, block);
  return out;
}

Bytes TzxPureData(const Bytes& block) {
  Bytes out{0x14};
  PutWord(out, 855);
  PutWord(out, 1710);
  out.push_back(8);
  PutWord(out, 1000);
  PutTriple(out, static_cast<uint32_t>(block.size()));
  Append(out, block);
  return out;
}

Bytes TzxText(std::string_view text) {
  // The length field is one byte, so the text must not exceed 255 bytes.
  Bytes out{0x30, static_cast<uint8_t>(text.size())};
  PutText(out, text, text.size(), ' ');
  return out;
}

Bytes TzxPause(uint16_t ms) {
  Bytes out{0x20};
  PutWord(out, ms);
  return out;
}

Bytes Ram48(const Bytes& screen) {
  Bytes ram(3 * kBank, 0);
  std::copy(screen.begin(), screen.end(), ram.begin());
  // Neighbouring bytes differ by 13 modulo 256, so this part holds no runs. With a 6912-byte
  // screen, bytes 6912 to 8191 stay zero and form a long one.
  for (size_t i = 8192; i < ram.size(); ++i) ram[i] = static_cast<uint8_t>(i * 13);
  return ram;
}

std::vector<Bytes> Banks128() {
  std::vector<Bytes> banks;
  for (int b = 0; b < 8; ++b) {
    Bytes bank(kBank, static_cast<uint8_t>(b));
    const Bytes screen = ScreenOf(static_cast<uint8_t>(0x40 + b));
    std::copy(screen.begin(), screen.end(), bank.begin());
    banks.push_back(bank);
  }
  return banks;
}

namespace {

Bytes SnaHeader() {
  Bytes header(27, 0);
  header[19] = 0;    // interrupt mode... a plain header is enough for a reader
  header[23] = 0xFE; // SP low
  header[24] = 0xFF;
  header[25] = 1;    // IM 1
  header[26] = 7;    // border
  return header;
}

}  // namespace

Bytes Sna48(const Bytes& ram) {
  Bytes sna = SnaHeader();
  Append(sna, ram);
  return sna;
}

// Needs all eight banks. If the paged bank is 5 or 2 it is written twice and six others follow,
// making nine banks (147487 bytes); otherwise five follow, making eight (131103 bytes).
Bytes Sna128(const std::vector<Bytes>& banks, uint8_t paging) {
  const int paged = paging & 7;
  Bytes sna = SnaHeader();
  Append(sna, banks[5]);
  Append(sna, banks[2]);
  Append(sna, banks[paged]);
  PutWord(sna, 0x8000);  // PC
  sna.push_back(paging);
  sna.push_back(0);  // TR-DOS not paged
  for (int b = 0; b < 8; ++b)
    if (b != 5 && b != 2 && b != paged) Append(sna, banks[b]);
  return sna;
}

// Greedy, one pass. The count is a single byte, so a run of 300 equal bytes becomes one of 255 and
// one of 45.
Bytes Z80Compress(const Bytes& data) {
  Bytes out;
  size_t i = 0;
  while (i < data.size()) {
    const uint8_t b = data[i];
    size_t run = 1;
    while (i + run < data.size() && data[i + run] == b && run < 255) ++run;
    // The packed form takes four bytes, so shorter runs gain nothing. A pair of ED is packed even
    // so, as ED ED 02 ED, because a reader would take two plain ones for a marker.
    if (run >= 5 || (b == 0xED && run >= 2)) {
      out.insert(out.end(), {0xED, 0xED, static_cast<uint8_t>(run), b});
      i += run;
    } else if (b == 0xED) {
      // A lone ED: the byte after it is never the start of a run.
      out.push_back(b);
      // Copied unpacked, since a marker right after the lone ED would be misread: ED and six 07
      // become ED 07 ED ED 05 07.
      if (i + 1 < data.size()) out.push_back(data[i + 1]);
      i += 2;
    } else {
      out.push_back(b);
      ++i;
    }
  }
  return out;
}

namespace {

// A zero `pc` tells readers that a longer header follows, so Z80v1 must pass a nonzero one and
// Z80v23 passes 0.
Bytes Z80Header(uint16_t pc, uint8_t flags) {
  Bytes header(30, 0);
  header[0] = 0x12;  // A
  header[6] = static_cast<uint8_t>(pc);
  header[7] = static_cast<uint8_t>(pc >> 8);
  header[8] = 0xFE;  // SP
  header[9] = 0xFF;
  header[12] = flags;
  header[29] = 1;  // IM 1
  return header;
}

}  // namespace

Bytes Z80v1(const Bytes& ram, bool compressed) {
  Bytes z80 = Z80Header(0x8000, compressed ? 0x20 : 0x00);
  if (compressed) {
    Append(z80, Z80Compress(ram));
    // End marker. Its count of zero is one that Z80Compress never writes.
    Append(z80, {0x00, 0xED, 0xED, 0x00});
  } else {
    Append(z80, ram);
  }
  return z80;
}

// `extraLength` must be at least 4 for the fields set below. The real PC, 0x8000, goes into the
// extra header.
Bytes Z80v23(int extraLength, uint8_t hardware, uint8_t paging,
             const std::vector<std::pair<uint8_t, Bytes>>& pages, bool compressed) {
  Bytes z80 = Z80Header(0, 0);
  Bytes extra(static_cast<size_t>(extraLength), 0);
  extra[0] = 0x00;  // PC
  extra[1] = 0x80;
  extra[2] = hardware;
  extra[3] = paging;
  PutWord(z80, static_cast<uint32_t>(extraLength));
  Append(z80, extra);
  for (const auto& [page, data] : pages) {
    const Bytes packed = compressed ? Z80Compress(data) : data;
    // Pages have no end marker, so a reader depends on this length; 0xFFFF means an unpacked 16
    // KiB page.
    PutWord(z80, compressed ? static_cast<uint32_t>(packed.size()) : 0xFFFF);
    z80.push_back(page);
    Append(z80, packed);
  }
  return z80;
}

Bytes Szx(uint8_t machine, uint8_t paging, const std::vector<std::pair<uint8_t, Bytes>>& pages,
          bool compressed) {
  Bytes szx;
  PutText(szx, "ZXST", 4, 0);
  szx.push_back(1);
  szx.push_back(4);
  szx.push_back(machine);
  szx.push_back(0);
  // Z80R and SPCR before the pages, as writers usually put them.
  PutText(szx, "Z80R", 4, 0);
  PutDword(szx, 37);
  Append(szx, Bytes(37, 0));
  PutText(szx, "SPCR", 4, 0);
  PutDword(szx, 8);
  Append(szx, {7, paging, 0, 0, 0, 0, 0, 0});
  for (const auto& [page, data] : pages) {
    Bytes body;
    if (compressed) {
      // An upper bound at first; compress2 replaces it with the real size, to which the body is
      // then cut.
      uLongf size = compressBound(static_cast<uLong>(data.size()));
      body.resize(size);
      compress2(body.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
      body.resize(size);
    } else {
      body = data;
    }
    PutText(szx, "RAMP", 4, 0);
    // The chunk size also covers the two flag bytes and the page number.
    PutDword(szx, static_cast<uint32_t>(3 + body.size()));
    PutWord(szx, compressed ? 1 : 0);
    szx.push_back(page);
    Append(szx, body);
  }
  return szx;
}

namespace {

Bytes TrdosEntry(const TrdosFile& file, bool withPlace, uint8_t sector, uint8_t track) {
  Bytes entry;
  PutText(entry, file.name, 8, ' ');
  entry.push_back(static_cast<uint8_t>(file.type));
  PutWord(entry, file.start);
  PutWord(entry, static_cast<uint32_t>(file.body.size()));
  // Sectors rounded up, which must agree with the padding in Sectors: 6912 bytes give 27, 6913
  // give 28.
  entry.push_back(static_cast<uint8_t>((file.body.size() + 255) / 256));
  if (withPlace) {
    entry.push_back(sector);
    entry.push_back(track);
  }
  return entry;
}

Bytes Sectors(const Bytes& body) {
  Bytes padded = body;
  padded.resize((body.size() + 255) / 256 * 256, 0);
  return padded;
}

}  // namespace

Bytes Trd(const std::vector<TrdosFile>& files, size_t tracks, int deleted) {
  Bytes image(tracks * 16 * 256, 0);
  size_t logical = 16;  // the first sector of track 1
  for (size_t n = 0; n < files.size(); ++n) {
    Bytes entry = TrdosEntry(files[n], true, static_cast<uint8_t>(logical % 16),
                             static_cast<uint8_t>(logical / 16));
    // Only the name's first byte changes; the place and the body stay on the disk.
    if (static_cast<int>(n) == deleted) entry[0] = 0x01;
    std::copy(entry.begin(), entry.end(), image.begin() + static_cast<long>(n * 16));
    const Bytes data = Sectors(files[n].body);
    // A body that would run past the image is left out, though its entry stays, which gives a
    // truncated disk.
    if ((logical * 256 + data.size()) <= image.size())
      std::copy(data.begin(), data.end(), image.begin() + static_cast<long>(logical * 256));
    logical += data.size() / 256;
  }
  // System sector (track 0, sector 8): first free place, disk type, file count, id.
  if (image.size() > 9 * 256) {
    Bytes& d = image;
    const size_t sys = 8 * 256;
    d[sys + 0xE1] = static_cast<uint8_t>(logical % 16);
    d[sys + 0xE2] = static_cast<uint8_t>(logical / 16);
    d[sys + 0xE3] = 0x16;
    d[sys + 0xE4] = static_cast<uint8_t>(files.size());
    // With 80 tracks and two 27-sector files, `logical` ends at 70: track 4, sector 6, with 1210
    // sectors free.
    const uint32_t free = static_cast<uint32_t>(tracks * 16 - logical);
    d[sys + 0xE5] = static_cast<uint8_t>(free);
    d[sys + 0xE6] = static_cast<uint8_t>(free >> 8);
    d[sys + 0xE7] = 0x10;
    std::memset(&d[sys + 0xEA], ' ', 9);
  }
  return image;
}

Bytes Scl(const std::vector<TrdosFile>& files) {
  Bytes scl;
  PutText(scl, "SINCLAIR", 8, 0);
  scl.push_back(static_cast<uint8_t>(files.size()));
  for (const TrdosFile& file : files) Append(scl, TrdosEntry(file, false, 0, 0));
  for (const TrdosFile& file : files) Append(scl, Sectors(file.body));
  uint32_t sum = 0;
  // Summed before the total is appended, so it covers the signature, the entries and the bodies.
  for (uint8_t b : scl) sum += b;
  PutDword(scl, sum);
  return scl;
}

Bytes Hobeta(const TrdosFile& file, bool goodChecksum) {
  Bytes hobeta = TrdosEntry(file, false, 0, 0);  // 14 bytes: 13 of the entry and the count
  hobeta.insert(hobeta.begin() + 13, 0);         // byte 13 is 0, 14 the sector count
  hobeta.resize(15);
  uint32_t crc = 0;
  // Covers the 15 header bytes only, not the body; PutWord keeps the low 16 bits.
  for (size_t i = 0; i < 15; ++i) crc += hobeta[i] * 257u + static_cast<uint32_t>(i);
  PutWord(hobeta, goodChecksum ? crc : crc + 1);
  Append(hobeta, Sectors(file.body));
  return hobeta;
}

Bytes Slice(const Bytes& bytes, size_t at) {
  // `at` + 6912 must not pass the end of `bytes`.
  return Bytes(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + 6912));
}

std::vector<SampleContainer> ContainerSamples() {
  const Bytes card = TestCardScr();
  std::vector<Bytes> banks = Banks128();
  // The card replaces bank 7's own screen, because the SZX sample's paging value 0x08 selects the
  // shadow screen in that bank.
  std::copy(card.begin(), card.end(), banks[7].begin());
  std::vector<std::pair<uint8_t, Bytes>> pages;
  for (int b = 0; b < 8; ++b) pages.push_back({static_cast<uint8_t>(b), banks[b]});
  return {
      {"tape.tap", Tap({CodeHeader("card", 6912, 16384), TapeBlock(0xFF, card),
                        CodeHeader("noise", 6912, 32768), TapeBlock(0xFF, ScreenOf(5))})},
      {"tape.tzx", Tzx({TzxText("samples"), TzxStandard(CodeHeader("card", 6912, 16384)),
                        TzxStandard(TapeBlock(0xFF, card)), TzxTurbo(TapeBlock(0xFF, ScreenOf(6)))})},
      {"snap48.sna", Sna48(Ram48(card))},
      {"snap48.z80", Z80v1(Ram48(card), true)},
      {"snap128.szx", Szx(2, 0x08, pages, true)},
      {"disk.trd", Trd({{"card", 'C', 16384, card}, {"noise", 'C', 16384, ScreenOf(7)}}, 80)},
      {"disk.scl", Scl({{"card", 'C', 16384, card}})},
  };
}
