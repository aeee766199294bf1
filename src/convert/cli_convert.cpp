// One run of the converter: the request, then each file in turn, read into
// the picture engine without a screen and written beside its source or into
// the output directory.
#include "convert/cli_convert.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "convert/cli_encode.h"
#include "convert/cli_frames.h"
#include "convert/cli_image.h"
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
#include "platform/host_files.h"
#include "platform/parallel.h"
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

// PNG and GIF name host files and need no DOS names: each file is read once
// by its path, made into an image in memory of its own and written through a
// safe replace by path, a few files side by side. Complaints and progress
// follow the order of the command line.

// The names in a target folder, to find one differing only in case: the DOS
// layer, through which the program sees these folders again, could not tell
// such names apart.
struct FolderNames {
  std::unordered_set<std::string> exact;
  std::unordered_map<std::string, std::string> byLowerCase;
  void Add(const std::string& name) {
    exact.insert(name);
    byLowerCase.emplace(Lower(name), name);
  }
};

struct ImageJob {
  const std::string* arg = nullptr;
  std::string target;      // host path
  std::string shown;       // the target as complaints name it
  std::string extension;   // the source's, lower case
  std::string clash;       // a name in the folder differing only in case
  std::string about, why;  // the complaint, when there is one
  bool run = false;        // prepared and to be converted
  bool written = false;
  std::string folder, name;  // of the target, for FolderNames
};

// A batch runs side by side up to this many files; then complaints and
// progress are brought up to date.
constexpr size_t kImageBatch = 128;

struct ImageRun {
  Run& run;
  ImageStart start;
  ImageKind kind;
  std::vector<ImageScratch> scratch;  // one per worker
  std::map<std::string, FolderNames> folders;
};

FolderNames& NamesIn(ImageRun& image, const std::string& folder) {
  auto [it, added] = image.folders.try_emplace(folder);
  if (added) {
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
         !error && entry != end; entry.increment(error))
      it->second.Add(entry->path().filename().string());
  }
  return it->second;
}

// The target of `arg` and what can be told before its file is read.
ImageJob PrepareImageJob(ImageRun& image, const std::string& arg) {
  ImageJob job;
  job.arg = &arg;
  if (arg == "-") {
    job.about = arg;
    job.why = "standard input is not accepted; name the files to convert";
    return job;
  }
  const fs::path source(arg);
  const Run& run = image.run;
  job.extension = Lower(source.extension().string());
  job.name = source.stem().string() + "." + ExtensionLike(source, run.conversion.imageExtension);
  const fs::path folder =
      run.request.outDir.empty() ? source.parent_path() : fs::path(run.request.outDir);
  job.folder = folder.string();
  job.shown = (folder / job.name).string();
  job.target = job.shown;
  const FolderNames& names = NamesIn(image, job.folder);
  if (!names.exact.contains(job.name)) {
    auto it = names.byLowerCase.find(Lower(job.name));
    if (it != names.byLowerCase.end()) job.clash = it->second;
  }
  job.run = true;
  return job;
}

void RunImageJob(ImageRun& image, ImageJob& job, ImageScratch& scratch) {
  size_t count = 0;
  uint64_t size = 0;
  HostFileId id;
  const auto fail = [&job](const std::string& about, const char* why) {
    job.about = about;
    job.why = why;
  };
  switch (HostReadFile(*job.arg, scratch.file, count, size, id)) {
    case HostRead::Read:
      break;
    case HostRead::Missing:
      return fail(*job.arg, "no such file");
    case HostRead::Directory:
      return fail(*job.arg, "is a directory");
    case HostRead::NotRegular:
    case HostRead::Failed:
      return fail(*job.arg, "cannot be read");
  }
  switch (MakeImage(image.start, image.kind, image.run.request.scale, count, size, job.extension,
                    scratch)) {
    case ImageMade::Made:
      break;
    case ImageMade::NotAPicture:
      return fail(*job.arg, image.run.conversion.refusal);
    case ImageMade::EncoderFailed:
      return fail(job.shown, "cannot be written");
  }
  if (!job.clash.empty()) {
    job.about = job.shown;
    job.why = "clashes with " + job.clash + " (names differing only in case)";
    return;
  }
  switch (HostReplaceFile(job.target, scratch.image, image.run.request.force, id)) {
    case HostWrite::Written:
      job.written = true;
      return;
    case HostWrite::Exists:
      return fail(job.shown, "exists; not replaced (--force replaces it)");
    case HostWrite::Directory:
      return fail(job.shown, "is a directory");
    case HostWrite::SameAsRead:
      return fail(job.shown, "is the file being converted; not replaced");
    case HostWrite::Failed:
      return fail(job.shown, "cannot be written");
  }
}

size_t RunImageConversions(Run& run) {
  ImageRun image{
      run, {}, run.conversion.output == Output::Gif ? ImageKind::Gif : ImageKind::Png, {}, {}};
  const DisplayOptions& o = Options();
  image.start.attr = o.attr != 0;
  image.start.inverse = o.inverse != 0;
  image.start.flashMode = o.flash.load();
  image.start.picMode = o.picMode;
  ReadPalette(image.start.still);
  FlashSwap();
  ReadPalette(image.start.swapped);
  FlashSwap();

  const std::vector<std::string>& files = run.request.files;
  const size_t workers = ParallelWorkers();
  image.scratch.resize(workers);
  size_t failed = 0;
  std::vector<ImageJob> batch;
  std::unordered_set<std::string> targets;  // of the batch, lower case
  for (size_t next = 0; next < files.size();) {
    // Files with the same target (in any case) go in separate batches, one
    // after the other, as if converted in turn.
    batch.clear();
    targets.clear();
    for (; next < files.size() && batch.size() < kImageBatch; ++next) {
      ImageJob job = PrepareImageJob(image, files[next]);
      if (job.run && !targets.insert(Lower(job.target)).second) break;
      batch.push_back(std::move(job));
    }
    RunInParallel(batch.size(), workers, [&](size_t i, size_t worker) {
      if (batch[i].run) RunImageJob(image, batch[i], image.scratch[worker]);
    });
    for (ImageJob& job : batch) {
      if (job.written) NamesIn(image, job.folder).Add(job.name);
      if (!job.why.empty()) {
        Complain(run, job.about, job.why);
        ++failed;
      }
    }
    if (run.progress) ShowProgress(run, next, files.size());
  }
  return failed;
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

  const std::string extension = Lower(std::string(TargetExtension(dialog)));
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

  const bool written = dialog.writer(targetDos);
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
  const bool images = run.conversion.output != Output::Writer;

  // The engine's buffers and palette without a screen: the readers' drawing
  // falls outside the (absent) screen and is clipped away.
  StartPictureEngine();
  std::string startDir;
  DosGetCurDir(0, startDir);
  size_t failed = 0;
  if (images) {
    ResetDisplayOptions();
    failed = RunImageConversions(run);
  }
  for (size_t i = 0; i < request.files.size() && !images; ++i) {
    if (run.progress) ShowProgress(run, i + 1, request.files.size());
    if (!ConvertOne(run, request.files[i])) ++failed;
  }
  ClearProgress(run);
  DosChDir(startDir);
  ReleasePngBlocks();
  StopPictureEngine();
  return failed == 0 ? 0 : 1;
}
