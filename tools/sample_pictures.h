// The project's own sample pictures, built byte by byte: a test card in all
// fifteen Spectrum colours with FLASH cells and lettering, and the same
// picture in every format the program reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// 6912 bytes: bitmap in Spectrum screen order, then 768 attributes.
Bytes TestCardScr();
// The first 6144 bytes of the test card: bitmap only.
Bytes TestCardBitmapScr();
// The test card behind a 17-byte Hobeta header (6929 bytes).
Bytes TestCardHobetaScr();
// Three 6144-byte planes (red, green, blue) of the test card's eight colours,
// rows in Spectrum order (XPC) or in plain order (XPV).
Bytes TestCardXpc();
Bytes TestCardXpv();
// 256x192 BMP files: 2 colours (6206 bytes) and 16 colours of its own palette (24694 bytes).
Bytes SampleBmp2();
Bytes SampleBmp16();

// Attribute byte of the test card's cell (row 0..23, column 0..31).
uint8_t TestCardAttribute(int row, int column);

struct SampleFile {
  std::string name;
  Bytes data;
};
std::vector<SampleFile> AllSamples();
