// BIOS key codes the program names. A plain key is one code; an extended key
// (function, cursor or Alt key) arrives as 0 and then its scan code, so the
// scan codes below always follow a kKeyExtended.
#pragma once

#include <cstdint>
#include <string_view>

// clang-format off
// Single-code keys.
constexpr uint8_t kKeyExtended  = 0;
constexpr uint8_t kKeyBackspace = 8;
constexpr uint8_t kKeyTab       = 9;
constexpr uint8_t kKeyEnter     = 13;
constexpr uint8_t kKeyEsc       = 27;

// Scan codes of extended keys.
constexpr uint8_t kScanShiftTab = 0x0F;
constexpr uint8_t kScanAltR     = 0x13;
constexpr uint8_t kScanAltD     = 0x20;
constexpr uint8_t kScanAltX     = 0x2D;
constexpr uint8_t kScanF1       = 0x3B;   // F1..F10: 0x3B..0x44
constexpr uint8_t kScanF2       = 0x3C;
constexpr uint8_t kScanF3       = 0x3D;
constexpr uint8_t kScanF4       = 0x3E;
constexpr uint8_t kScanF5       = 0x3F;
constexpr uint8_t kScanF6       = 0x40;
constexpr uint8_t kScanF7       = 0x41;
constexpr uint8_t kScanF8       = 0x42;
constexpr uint8_t kScanF9       = 0x43;
constexpr uint8_t kScanF10      = 0x44;
constexpr uint8_t kScanHome     = 0x47;
constexpr uint8_t kScanUp       = 0x48;
constexpr uint8_t kScanPgUp     = 0x49;
constexpr uint8_t kScanLeft     = 0x4B;
constexpr uint8_t kScanRight    = 0x4D;
constexpr uint8_t kScanEnd      = 0x4F;
constexpr uint8_t kScanDown     = 0x50;
constexpr uint8_t kScanPgDn     = 0x51;
constexpr uint8_t kScanIns      = 0x52;
constexpr uint8_t kScanDel      = 0x53;
constexpr uint8_t kScanShiftF1  = 0x54;   // Shift-F1..F10: 0x54..0x5D
constexpr uint8_t kScanCtrlF1   = 0x5E;   // Ctrl-F1..F10:  0x5E..0x67
constexpr uint8_t kScanAltF1    = 0x68;   // Alt-F1..F10:   0x68..0x71
constexpr uint8_t kScanAltF2    = 0x69;
constexpr uint8_t kScanAlt1     = 0x78;   // Alt-1..Alt-9, Alt-0: 0x78..0x81
// clang-format on

// Whole key presses as KeyString holds them, for comparisons and key scripts.
// clang-format off
constexpr std::string_view kPressEsc    {"\x1b", 1};
constexpr std::string_view kPressEnter  {"\r", 1};
constexpr std::string_view kPressBackspace{"\b", 1};
constexpr std::string_view kPressTab    {"\t", 1};
constexpr std::string_view kPressF1     {"\0\x3b", 2};
constexpr std::string_view kPressF2     {"\0\x3c", 2};
constexpr std::string_view kPressF3     {"\0\x3d", 2};
constexpr std::string_view kPressF4     {"\0\x3e", 2};
constexpr std::string_view kPressF5     {"\0\x3f", 2};
constexpr std::string_view kPressF6     {"\0\x40", 2};
constexpr std::string_view kPressF7     {"\0\x41", 2};
constexpr std::string_view kPressF8     {"\0\x42", 2};
constexpr std::string_view kPressF9     {"\0\x43", 2};
constexpr std::string_view kPressF10    {"\0\x44", 2};
constexpr std::string_view kPressHome   {"\0\x47", 2};
constexpr std::string_view kPressUp     {"\0\x48", 2};
constexpr std::string_view kPressPgUp   {"\0\x49", 2};
constexpr std::string_view kPressLeft   {"\0\x4b", 2};
constexpr std::string_view kPressRight  {"\0\x4d", 2};
constexpr std::string_view kPressEnd    {"\0\x4f", 2};
constexpr std::string_view kPressDown   {"\0\x50", 2};
constexpr std::string_view kPressPgDn   {"\0\x51", 2};
constexpr std::string_view kPressIns    {"\0\x52", 2};
constexpr std::string_view kPressDel    {"\0\x53", 2};
constexpr std::string_view kPressAltR   {"\0\x13", 2};
constexpr std::string_view kPressAltD   {"\0\x20", 2};
constexpr std::string_view kPressAltX   {"\0\x2d", 2};
constexpr std::string_view kPressAltF1  {"\0\x68", 2};
constexpr std::string_view kPressAltF2  {"\0\x69", 2};
// clang-format on

// The press of an extended key whose scan code is `scan`.
constexpr bool IsExtendedPress(std::string_view press, uint8_t scan) {
  return press.size() >= 2 && press[0] == 0 && static_cast<uint8_t>(press[1]) == scan;
}

static_assert(kPressF10[1] == static_cast<char>(kScanF10) && kPressAltX[1] == kScanAltX &&
                  kPressDel[1] == static_cast<char>(kScanDel),
              "press strings and scan codes agree");
