// One run of the converter: the request, then each file. The four writer kinds
// read each file in turn into the picture engine without a screen, as the
// Convert dialog does, by host path; PNG and GIF on worker threads
// (cli_image_run.cpp). Both put their outputs in place alike (cli_targets.cpp).
#include "convert/cli_convert.h"

#include <algorithm>
#include <cerrno>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <utility>

#include "convert/cli_containers.h"
#include "convert/cli_encode.h"
#include "convert/cli_image_run.h"
#include "convert/cli_options.h"
#include "convert/cli_report.h"
#include "convert/cli_targets.h"
#include "convert/conversions.h"
#include "formats/formats.h"
#include "formats/picture_file.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/console.h"
#include "platform/dos.h"
#include "platform/host_dos_file.h"
#include "platform/stop_signals.h"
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

struct Run {
  const CliRequest& request;
  const CliConversion& conversion;
  CliReport report;
  CliTargets targets;
};

// The XPC/XPV reader takes the row order from the extension of the name it is
// given, which here is the host name: its own extension says it first; the
// reader then agrees or keeps it.
void TakePicModeFromHostName(const fs::path& source) {
  const std::string ext = LowerCase(source.extension().string());
  if (ext == ".xpc") Options().picMode = 1;
  if (ext == ".xpv") Options().picMode = 0;
}

// One file through the Convert dialog's reader and writer: the file is
// opened by its host path and lent to the reader, and the writer's bytes are
// put in place by host path, so any host name converts, and byte for byte as
// the dialog writes it.
bool ConvertOne(Run& run, size_t input) {
  const std::string& arg = run.request.files[input];
  if (arg == "-") {
    Complain(run.report, arg, "standard input is not accepted; name the files to convert");
    return false;
  }
  DosFile file;
  uint64_t size = 0;
  HostFileId id;
  if (const HostRead opened = DosOpenHostPath(arg, file, size, &id); opened != HostRead::Read) {
    Complain(run.report, arg, ReadComplaint(opened, errno));
    return false;
  }

  // Every file is read with the start values of the display options, whatever
  // the files before it set.
  const fs::path source(arg);
  ResetDisplayOptions();
  Engine().formatTag.clear();
  TakePicModeFromHostName(source);
  const CliConversion& c = run.conversion;
  const Conversion& dialog = ConversionFor(c.dialogKind);
  const std::string name = source.filename().string();
  uint32_t dosSize = 0;
  DosFileSize(file, dosSize);
  bool read = false;
  {
    const PictureFileLoan loan(file, name, dosSize);
    read = dialog.reader(-1, 47, name, 1) && dialog.accepts();
  }
  if (!read) {
    // A read error is told as one, not as a file of the wrong kind.
    Complain(run.report, arg,
             LastPictureReadFailed() ? WithHostReason("cannot be read", LastPictureReadError())
                                     : RefusalFor(c.refusal, arg, size));
    return false;
  }

  std::vector<uint8_t> bytes;
  CapturePictureFile(&bytes);
  const bool made = dialog.writer(name);
  CapturePictureFile(nullptr);
  CliOutput output;
  NameOutput(run.request, arg, LowerCase(std::string(TargetExtension(dialog))), output);
  output.bytes = bytes;
  // A target of another name is never the file converted, reached through
  // a link: that would put the new format's bytes under the source's name.
  // Under its own name (a 16-colour BMP to BMP) it is rewritten, as F4 does.
  if (output.name != name) output.notSameAs = &id;
  const std::string why = made ? PutOutput(run.targets, input, output) : "cannot be written";
  if (why.empty()) return true;
  Complain(run.report, ShownTarget(output), why);
  return false;
}

void PrintUsage(FILE* to) {
  for (const std::string& line : CliUsageLines()) std::fprintf(to, "%s\n", line.c_str());
}

}  // namespace

void WriteConvertUsage() {
  for (const std::string& line : CliUsageLines()) ConsoleWriteLine(line);
}

int RunConvertCommand(std::vector<std::string> args) {
  CliRequest request;
  std::string problem;
  if (!ParseCliArgs(std::move(args), request, problem)) {
    std::fprintf(stderr, "velonyx: %s\n", problem.c_str());
    PrintUsage(stderr);
    return 1;
  }
  if (request.help) {
    PrintUsage(stdout);
    return 0;
  }
  Run run{request, ConversionOf(request.kind), {}, {request, {}, {}, {}}};
  if (!request.outDir.empty()) {
    std::error_code error;
    const fs::file_status out = fs::status(request.outDir, error);
    if (!fs::is_directory(out)) {
      Complain(run.report, request.outDir,
               fs::exists(out) ? "not a directory" : "no such directory");
      return 1;
    }
  }
  run.report.progress = request.files.size() >= kProgressFromFiles && StderrIsTerminal();
  // Ctrl-C, SIGTERM and SIGHUP end the run after the file in hand.
  CatchStopSignals();

  // The engine's buffers and palette without a screen: the readers' drawing
  // falls outside the (absent) screen and is clipped away.
  StartPictureEngine();
  // Tapes, snapshots and disk images give their screens; the runs of
  // pictures between them go here.
  ResetDisplayOptions();
  const auto convertPictures = [&run](size_t first, size_t end) {
    size_t failed = 0;
    if (run.conversion.output == Output::Writer) {
      for (size_t i = first; i < end && StopRequested() == StopSignal::None; ++i) {
        if (run.report.progress) ShowProgress(run.report, i + 1, run.request.files.size());
        if (!ConvertOne(run, i)) ++failed;
      }
    } else {
      ResetDisplayOptions();
      const ImageRequest image = {
          run.request, run.conversion.output == Output::Gif ? ImageKind::Gif : ImageKind::Png,
          run.conversion.imageExtension, run.conversion.refusal};
      failed = RunImageConversions(image, run.report, run.targets, first, end);
    }
    return failed;
  };
  const size_t failed = ConvertWithContainers(request, run.report, run.targets, convertPictures);
  ClearProgress(run.report);
  ReleasePngBlocks();
  StopPictureEngine();
  ReleaseStopSignals();
  if (const StopSignal stop = StopRequested(); stop != StopSignal::None) return StopExitCode(stop);
  return failed == 0 ? 0 : 1;
}
