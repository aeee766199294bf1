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

// The further formats, each made of the test card's bitmap or attributes:
// SCR with a border byte (6913); behind a +3DOS header (7040); ULA+ with a
// table of its own (6976); gigascreen, two frames whose inks differ (13824);
// MultiArtist of mode 1, 2, 4 or 8; multicolour with 8x1 or 8x2 cells (.mlt
// 12288, .ifl 9216, FLASH in some); Timex hi-colour (12288) and hi-res
// (12289, ink blue); border screens (.bsc 11136, .bmc4 11904); attributes
// only (768); tricolour (.3, the XPC planes).
Bytes TestCardBorderByteScr();
Bytes TestCardPlus3Dos();
Bytes SampleUlaPlus();
Bytes SampleGigascreen();
Bytes SampleMultiArtist(uint8_t mode);
Bytes SampleMulticolour(int cellHeight);
Bytes SampleTimexHiColour();
Bytes SampleTimexHiRes();
Bytes SampleBorderScreen(bool bmc4);
Bytes TestCardAttributesOnly();
// The attribute the multicolour, hi-colour and MultiArtist samples give the
// 8x1 cell at pixel row y, byte column `column`, in frame 0 or 1.
uint8_t SampleLineAttribute(int y, int column, int frame = 0);
// The border byte k (0-4223) of the border screen samples.
uint8_t SampleBorderByte(int k);

// Attribute byte of the test card's cell (row 0..23, column 0..31).
uint8_t TestCardAttribute(int row, int column);

struct SampleFile {
  std::string name;
  Bytes data;
};
std::vector<SampleFile> AllSamples();
