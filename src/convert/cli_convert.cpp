// One run of the converter: the request, then each file. The four writer kinds
// read each file in turn into the picture engine without a screen, as the
// Convert dialog does; PNG and GIF go by host paths (cli_image_run.cpp).
#include "convert/cli_convert.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "convert/cli_containers.h"
#include "convert/cli_encode.h"
#include "convert/cli_image_run.h"
#include "convert/cli_options.h"
#include "convert/cli_report.h"
#include "convert/conversions.h"
#include "formats/formats.h"
#include "formats/picture_file.h"
#include "picture/engine.h"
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
  CliReport report;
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

// The XPC/XPV reader takes the row order from the extension of the name it is
// given, here a whole DOS path, in which a dotted folder would hide it. The
// host name's own extension says it first; the reader then agrees or keeps it.
void TakePicModeFromHostName(const fs::path& source) {
  const std::string ext = LowerCase(source.extension().string());
  if (ext == ".xpc") Options().picMode = 1;
  if (ext == ".xpv") Options().picMode = 0;
}

bool ConvertOne(Run& run, const std::string& arg) {
  if (arg == "-") {
    Complain(run.report, arg, "standard input is not accepted; name the files to convert");
    return false;
  }
  const fs::path source(arg);
  std::error_code error;
  const fs::file_status status = fs::status(source, error);
  if (!fs::exists(status)) {
    Complain(run.report, arg, "no such file");
    return false;
  }
  if (fs::is_directory(status)) {
    Complain(run.report, arg, "is a directory");
    return false;
  }
  const fs::path sourceHost = fs::absolute(source, error).lexically_normal();
  if (!fs::is_regular_file(status) || !EnterFolder(run, sourceHost.parent_path())) {
    Complain(run.report, arg, "cannot be read");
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
    Complain(run.report, arg, FileExists(sourceDos) ? c.refusal : "cannot be read");
    return false;
  }

  const std::string extension = LowerCase(std::string(TargetExtension(dialog)));
  const std::string targetName = source.stem().string() + "." + ExtensionLike(source, extension);
  const fs::path shownTarget =
      (run.outHost.empty() ? source.parent_path() : fs::path(run.request.outDir)) / targetName;
  const std::string targetDos =
      run.outDos.empty() ? InFolder(run.folder, targetName) : run.outDos + "\\" + targetName;

  // The DOS layer finds names ignoring case as a last resort: the target must
  // be the host file of exactly this name, never another one.
  fs::path reached;
  if (targetName.find('\\') != std::string::npos || !DosToHostPath(targetDos, reached)) {
    Complain(run.report, shownTarget.string(), "cannot be written under this name");
    return false;
  }
  if (reached.filename() != targetName) {
    Complain(run.report, shownTarget.string(),
             "clashes with " + reached.filename().string() + " (names differing only in case)");
    return false;
  }
  if (fs::exists(fs::symlink_status(reached, error))) {
    if (!run.request.force) {
      Complain(run.report, shownTarget.string(), "exists; not replaced (--force replaces it)");
      return false;
    }
    if (fs::is_directory(reached, error)) {
      Complain(run.report, shownTarget.string(), "is a directory");
      return false;
    }
  }

  const bool written = dialog.writer(targetDos);
  if (!written) Complain(run.report, shownTarget.string(), "cannot be written");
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
  Run run{request, ConversionOf(request.kind), {}, {}, {}, {}};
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
  run.report.progress = request.files.size() >= kProgressFromFiles && StderrIsTerminal();

  // The engine's buffers and palette without a screen: the readers' drawing
  // falls outside the (absent) screen and is clipped away.
  StartPictureEngine();
  std::string startDir;
  DosGetCurDir(0, startDir);
  // Tapes, snapshots and disk images give their screens; the pictures
  // between them go here.
  ResetDisplayOptions();
  const auto convertPictures = [&run](const CliRequest& pictures) {
    size_t failed = 0;
    if (run.conversion.output == Output::Writer) {
      for (size_t i = 0; i < pictures.files.size(); ++i) {
        if (run.report.progress) ShowProgress(run.report, i + 1, pictures.files.size());
        if (!ConvertOne(run, pictures.files[i])) ++failed;
      }
    } else {
      ResetDisplayOptions();
      const ImageRequest image = {
          pictures, run.conversion.output == Output::Gif ? ImageKind::Gif : ImageKind::Png,
          run.conversion.imageExtension, run.conversion.refusal};
      failed = RunImageConversions(image, run.report);
    }
    return failed;
  };
  const size_t failed = ConvertWithContainers(request, run.report, convertPictures);
  ClearProgress(run.report);
  DosChDir(startDir);
  ReleasePngBlocks();
  StopPictureEngine();
  return failed == 0 ? 0 : 1;
}
