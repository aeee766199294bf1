// One run of the converter: the request, then each file in turn, read into
// the picture engine without a screen and written beside its source or into
// the output directory.
#include "convert/cli_convert.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "convert/cli_encode.h"
#include "convert/cli_frames.h"
#include "convert/cli_options.h"
#include "convert/conversions.h"
#include "formats/formats.h"
#include "formats/picture_file.h"
#include "formats/scr.h"
#include "picture/engine.h"
#include "picture/flash.h"
#include "picture/options.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/terminal.h"

namespace fs = std::filesystem;

namespace {

enum class Output : uint8_t { Writer, Png, Gif };

// What each kind does. The four writer kinds are the Convert dialog's own
// conversions (reader, accepted pictures, extension, writer); PNG and GIF
// read every picture the dialog's "to BMP" reads.
struct CliConversion {
  CliKind kind;
  ConversionKind dialogKind;  // the reader and accepted pictures (and writer)
  Output output;
  const char* imageExtension;  // PNG and GIF only
  const char* refusal;         // why a file the kind cannot take is not converted
};

// clang-format off
constexpr std::array<CliConversion, 6> kCliConversions = {{
    // kind          dialog conversion            output          ext    refusal
    {CliKind::Bmp,  ConversionKind::ToBmp,      Output::Writer, "",    "not a picture"},
    {CliKind::Xpv,  ConversionKind::ToXpv,      Output::Writer, "",    "not a picture"},
    {CliKind::Scr,  ConversionKind::ToScr,      Output::Writer, "",    "not a 2-colour 256x192 BMP"},
    {CliKind::Swap, ConversionKind::SwapXpcXpv, Output::Writer, "",    "not an XPC or XPV file"},
    {CliKind::Png,  ConversionKind::ToBmp,      Output::Png,    "png", "not a picture"},
    {CliKind::Gif,  ConversionKind::ToBmp,      Output::Gif,    "gif", "not a picture"},
}};
// clang-format on

const CliConversion& ConversionOf(CliKind kind) {
  return *std::find_if(kCliConversions.begin(), kCliConversions.end(),
                       [kind](const CliConversion& c) { return c.kind == kind; });
}

// Converting many files to a terminal shows how far it got on one line.
constexpr size_t kProgressFromFiles = 20;

// The folder of the files being converted. It is made the current directory
// when its DOS path fits, so that every file call names a file by one
// component instead of walking the whole path again.
struct Folder {
  fs::path host;
  std::string dos;
  bool current = false;
};

struct Run {
  const CliRequest& request;
  const CliConversion& conversion;
  fs::path outHost;  // the output directory, or empty
  std::string outDos;
  Folder folder;
  bool progress = false;
  size_t progressWidth = 0;
};

// A host name the DOS layer takes as one bare component of the current
// directory: no separator and no drive letter in it.
bool IsBareName(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos;
}

bool EnterFolder(Run& run, const fs::path& host) {
  if (run.folder.host == host && !run.folder.dos.empty()) return true;
  run.folder = Folder{host, "", false};
  // "dir/." names the folder itself, which may be a drive's root.
  if (!HostToDosPath(host / ".", run.folder.dos)) return false;
  run.folder.current = DosChDir(run.folder.dos) == kDosOk;
  return true;
}

// The DOS name of `name` in the folder.
std::string InFolder(const Folder& folder, const std::string& name) {
  return folder.current && IsBareName(name) ? name : folder.dos + "\\" + name;
}

void ClearProgress(Run& run) {
  if (run.progressWidth == 0) return;
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(run.progressWidth), "");
  run.progressWidth = 0;
}

void ShowProgress(Run& run, size_t done, size_t total) {
  char line[64];
  const int length = std::snprintf(line, sizeof line, "velonyx: converting %zu/%zu", done, total);
  std::fprintf(stderr, "\r%s", line);
  std::fflush(stderr);
  run.progressWidth = static_cast<size_t>(std::max(length, 0));
}

void Complain(Run& run, const std::string& about, const std::string& why) {
  ClearProgress(run);
  std::fprintf(stderr, "velonyx: %s: %s\n", about.c_str(), why.c_str());
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The target's extension in the case of the source's: GAME.SCR gives
// GAME.PNG, game.scr gives game.png.
std::string ExtensionLike(const fs::path& source, std::string extension) {
  const std::string ext = source.extension().string();
  const bool hasLetter =
      std::any_of(ext.begin(), ext.end(), [](unsigned char c) { return std::isalpha(c); });
  const bool upper = hasLetter && std::none_of(ext.begin(), ext.end(),
                                               [](unsigned char c) { return std::islower(c); });
  if (upper)
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension;
}

// The XPC/XPV reader takes the row order from the extension of the name it is
// given, here a whole DOS path, in which a dotted folder would hide it. The
// host name's own extension says it first; the reader then agrees or keeps it.
void TakePicModeFromHostName(const fs::path& source) {
  const std::string ext = Lower(source.extension().string());
  if (ext == ".xpc") Options().picMode = 1;
  if (ext == ".xpv") Options().picMode = 0;
}

// The screen codes of the SCR file just read, FLASH cells in flash codes, as
// the reader draws them: the file is decoded again, as the reader did.
bool ScrScreenCodes(const std::string& dosName, ScreenCodes& codes) {
  static constexpr std::array<uint32_t, 2> kHeaderless = {kScrBitmapSize, kScrFullSize};
  const PictureFileRule rule = {{}, kHeaderless};
  std::array<uint8_t, kScrFullSize> bytes;
  size_t count = 0;
  uint32_t size = 0;
  if (ReadPictureFile(dosName, rule, bytes, count, size) != PictureFileRead::Read) return false;
  std::array<uint8_t, kScrBitmapSize> bitmap;
  std::array<uint8_t, kScrAttrBytes> attrs;
  SplitScrBytes(std::span(bytes).first(count), bitmap, attrs);
  const DisplayOptions& o = Options();
  const ScrDecodeOptions options = {o.attr != 0, o.inverse != 0, o.flash.load()};
  static std::array<uint8_t, kPictureBytes> scratch;
  DecodeSteps steps;
  steps.context = &codes;
  steps.rowDone = [](const void* context, int y, std::span<const uint8_t, kPictureWidth> row) {
    auto& out = *static_cast<ScreenCodes*>(const_cast<void*>(context));
    std::copy(row.begin(), row.end(), out.begin() + y * kPictureWidth);
  };
  DecodeScr(bitmap, attrs, options, scratch, steps);
  return true;
}

// The picture just loaded as an image file of the kind's output.
bool EncodeLoaded(const Run& run, const std::string& dosName, std::vector<uint8_t>& file) {
  ScreenCodes codes;
  StillScreenCodes(codes);
  std::vector<PaletteBytes> phases(1);
  ReadPalette(phases[0]);
  if (run.conversion.output == Output::Gif) {
    // The second phase is the palette after one FLASH swap; only an SCR
    // picture draws with flash codes.
    if (Engine().formatTag == "scr" && !ScrScreenCodes(dosName, codes)) return false;
    phases.emplace_back();
    FlashSwap();
    ReadPalette(phases[1]);
    FlashSwap();
  }
  static IndexedFrames frames;  // kept: every file of a batch reuses the storage
  BuildFrames(codes, phases, run.request.scale, frames);
  return run.conversion.output == Output::Png ? EncodePng(frames, file) : EncodeGif(frames, file);
}

bool ConvertOne(Run& run, const std::string& arg) {
  if (arg == "-") {
    Complain(run, arg, "standard input is not accepted; name the files to convert");
    return false;
  }
  const fs::path source(arg);
  std::error_code error;
  const fs::file_status status = fs::status(source, error);
  if (!fs::exists(status)) {
    Complain(run, arg, "no such file");
    return false;
  }
  if (fs::is_directory(status)) {
    Complain(run, arg, "is a directory");
    return false;
  }
  const fs::path sourceHost = fs::absolute(source, error).lexically_normal();
  if (!fs::is_regular_file(status) || !EnterFolder(run, sourceHost.parent_path())) {
    Complain(run, arg, "cannot be read");
    return false;
  }
  const std::string sourceDos = InFolder(run.folder, sourceHost.filename().string());

  // Every file is read with the start values of the display options, whatever
  // the files before it set.
  ResetDisplayOptions();
  Engine().formatTag.clear();
  TakePicModeFromHostName(source);
  const CliConversion& c = run.conversion;
  const Conversion& dialog = ConversionFor(c.dialogKind);
  if (!dialog.reader(-1, 47, sourceDos, 1) || !dialog.accepts()) {
    Complain(run, arg, FileExists(sourceDos) ? c.refusal : "cannot be read");
    return false;
  }

  const std::string extension =
      c.output == Output::Writer ? Lower(std::string(TargetExtension(dialog))) : c.imageExtension;
  const std::string targetName = source.stem().string() + "." + ExtensionLike(source, extension);
  const fs::path shownTarget =
      (run.outHost.empty() ? source.parent_path() : fs::path(run.request.outDir)) / targetName;
  const std::string targetDos =
      run.outDos.empty() ? InFolder(run.folder, targetName) : run.outDos + "\\" + targetName;

  // The DOS layer finds names ignoring case as a last resort: the target must
  // be the host file of exactly this name, never another one.
  fs::path reached;
  if (targetName.find('\\') != std::string::npos || !DosToHostPath(targetDos, reached)) {
    Complain(run, shownTarget.string(), "cannot be written under this name");
    return false;
  }
  if (reached.filename() != targetName) {
    Complain(run, shownTarget.string(),
             "clashes with " + reached.filename().string() + " (names differing only in case)");
    return false;
  }
  if (fs::exists(fs::symlink_status(reached, error))) {
    if (!run.request.force) {
      Complain(run, shownTarget.string(), "exists; not replaced (--force replaces it)");
      return false;
    }
    if (fs::is_directory(reached, error)) {
      Complain(run, shownTarget.string(), "is a directory");
      return false;
    }
  }

  bool written = false;
  if (c.output == Output::Writer) {
    written = dialog.writer(targetDos);
  } else {
    static std::vector<uint8_t> file;
    written = EncodeLoaded(run, sourceDos, file) && WritePictureFile(targetDos, file);
  }
  if (!written) Complain(run, shownTarget.string(), "cannot be written");
  return written;
}

void PrintUsage(FILE* to) {
  for (const std::string& line : CliUsageLines()) std::fprintf(to, "%s\n", line.c_str());
}

}  // namespace

void WriteConvertUsage() {
  for (const std::string& line : CliUsageLines()) ConsoleWriteLine(line);
}

int RunConvertCommand(const std::vector<std::string>& args) {
  CliRequest request;
  std::string problem;
  if (!ParseCliArgs(args, request, problem)) {
    std::fprintf(stderr, "velonyx: %s\n", problem.c_str());
    PrintUsage(stderr);
    return 1;
  }
  if (request.help) {
    PrintUsage(stdout);
    return 0;
  }
  Run run{request, ConversionOf(request.kind), {}, {}, {}};
  if (!request.outDir.empty()) {
    std::error_code error;
    if (!fs::is_directory(request.outDir, error)) {
      std::fprintf(stderr, "velonyx: %s: not a directory\n", request.outDir.c_str());
      return 1;
    }
    run.outHost = fs::canonical(request.outDir, error);
    if (error || !HostToDosPath(run.outHost / ".", run.outDos)) {
      std::fprintf(stderr, "velonyx: %s: cannot be reached\n", request.outDir.c_str());
      return 1;
    }
  }
  run.progress = request.files.size() >= kProgressFromFiles && StderrIsTerminal();

  // The engine's buffers and palette without a screen: the readers' drawing
  // falls outside the (absent) screen and is clipped away.
  StartPictureEngine();
  std::string startDir;
  DosGetCurDir(0, startDir);
  size_t failed = 0;
  for (size_t i = 0; i < request.files.size(); ++i) {
    if (run.progress) ShowProgress(run, i + 1, request.files.size());
    if (!ConvertOne(run, request.files[i])) ++failed;
  }
  ClearProgress(run);
  DosChDir(startDir);
  ReleasePngBlocks();
  StopPictureEngine();
  return failed == 0 ? 0 : 1;
}
