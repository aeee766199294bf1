// The command line, the usage text and banner, and the frame every graphical
// run shares.
#include "shell/startup.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "panels/view_state.h"
#include "picture/engine.h"
#include "platform/cmdline.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "shell/settings.h"

namespace {

constexpr std::string_view kBannerTitle = "Velonyx v1.7";
// Exactly 80 characters: on the 80-column console the cursor wraps by itself,
// and the line break that follows leaves an empty row the usage text reuses.
constexpr std::string_view kCreditLine =
    "ZX Spectrum screen viewer, converter and file manager (c) 2026 the Velonyx team.";
static_assert(kCreditLine.size() == 80);

// Reads a whole text as a signed 16-bit integer: leading blanks, an optional
// sign, decimal digits or hexadecimal after "$". Anything else is invalid.
std::optional<int16_t> ParseInteger(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i >= text.size()) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (hex && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * (hex ? 16 : 10) + digit;
    if (value > (hex ? 0xFFFF : 32768)) return std::nullopt;
  }
  if (hex) value = static_cast<int16_t>(static_cast<uint16_t>(value));  // 16-bit pattern
  if (negative) value = -value;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<int16_t>(value);
}

// A digit in `range` as the third character alone, or nothing.
std::optional<int> OptionDigit(std::string_view arg, int low, int high) {
  if (arg.size() < 3 || arg[2] < '0' || arg[2] > '9') return std::nullopt;
  int digit = arg[2] - '0';
  if (digit < low || digit > high) return std::nullopt;
  return digit;
}

// Applies one "/x..." option; returns true for the slideshow switch.
bool ApplyOption(std::string_view arg) {
  ShellSettings& s = Shell();
  if (arg.size() < 2) return false;
  switch (std::toupper(static_cast<unsigned char>(arg[1]))) {
    case 'W':
      return true;
    case 'V':
      if (auto n = OptionDigit(arg, 1, 3)) s.videoMode = static_cast<int16_t>(*n + 1);
      break;
    case 'S':
      if (auto n = OptionDigit(arg, 1, 4)) View().screenSize = static_cast<uint8_t>(*n - 1);
      break;
    case 'T':
      if (auto n = ParseInteger(arg.substr(2))) s.slideDelay = *n;
      break;
    default:
      break;
  }
  return false;
}

bool IsFolder(const std::string& name) {
  uint8_t attr = 0;
  return !name.empty() && DosGetAttr(name, attr) == kDosOk && (attr & kAttrDirectory) != 0;
}

}  // namespace

RunKind ProcessCommandLine(std::string& missing) {
  switch (CommandLineRequest()) {
    case HostRequest::kHelp:
      return RunKind::Usage;
    case HostRequest::kVersion:
      return RunKind::Version;
    case HostRequest::kUnknownOption:
      return RunKind::UnknownOption;
    case HostRequest::kNone:
      break;
  }
  const int count = ParamCount();
  if (count == 0) return RunKind::FileManager;
  const std::string first = ParamStr(1);
  if (first == "/?" && ParamIsSwitch(1)) return RunKind::Usage;

  bool slideshow = false;
  for (int i = 1; i <= count; ++i)
    if (ParamIsSwitch(i) && ApplyOption(ParamStr(i))) slideshow = true;
  int folder = 0;
  for (int i = 1; i <= count && folder == 0; ++i)
    if (!ParamIsSwitch(i) && IsFolder(ParamStr(i))) folder = i;
  if (folder != 0 && DosChDir(ParamStr(folder)) != kDosOk) {
    missing = ParamAsTyped(folder);
    return RunKind::FolderNotEntered;
  }
  if (slideshow) return RunKind::Slideshow;
  if (folder != 0) return RunKind::FileManagerInFolder;
  if (ParamIsSwitch(1)) return RunKind::FileManager;
  if (!FileExists(first)) {
    missing = ParamAsTyped(1);
    return RunKind::NotFound;
  }
  return RunKind::Viewer;
}

void PrintBanner() {
  ConsoleWriteLine(kBannerTitle);
  ConsoleWriteLine(kCreditLine);
}

void WriteUsage() {
  PrintBanner();
  ConsoleGotoXY(ConsoleWhereX(), ConsoleWhereY() - 1);
  ConsoleWriteLine("USAGE: velonyx.exe [<filename.ext>] [keys]");
  ConsoleWrite("KEYS:");
  constexpr std::string_view kSlideShowLine = "/w  - SlideShow in current directory";
  const int keyColumn = 8;
  // The sub-items start one column after the dash of the "/w" line (the dash
  // is its fifth character, counted from 1).
  const int dashPosition = static_cast<int>(kSlideShowLine.find('-')) + 1;
  const int detailColumn = keyColumn + dashPosition + 1;
  auto lineAt = [](int column, std::string_view text) {
    ConsoleGotoXY(column, ConsoleWhereY());
    ConsoleWriteLine(text);
  };
  lineAt(keyColumn, kSlideShowLine);
  lineAt(keyColumn, "/tN - Time delay in SlideShow mode (default N=3)");
  lineAt(keyColumn, "/vN - Set video mode N=1..3 (default N=1)");
  lineAt(detailColumn, "N=1  640x480x256");
  lineAt(detailColumn, "N=2  800x600x256");
  lineAt(detailColumn, "N=3 1024x768x256");
  lineAt(keyColumn, "/sN - Set screen size N=1..4 (default N=2)");
  lineAt(detailColumn, "In SlideShow mode work only 1 & 2");
  ConsoleWriteLine("");
}

bool StartGraphics() {
  int result = InitGraph(Shell().videoMode);
  if (result == kGrOk) return true;
  ConsoleWriteLine("Graphics error: " + GraphErrorMsg(result));
  return false;
}

void EndGraphicalRun() {
  StopPictureEngine();
  CloseGraph();
  PrintBanner();
}
