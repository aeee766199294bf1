// The PNG and GIF kinds: files prepared in order, run side by side in
// batches, reported in order.
#include "convert/cli_image_run.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "picture/flash.h"
#include "picture/options.h"
#include "platform/host_files.h"
#include "platform/parallel.h"

namespace fs = std::filesystem;

namespace {

// The names in a target folder, to find one differing only in case: the DOS
// layer, through which the program sees these folders again, could not tell
// such names apart.
struct FolderNames {
  std::unordered_set<std::string> exact;
  std::unordered_map<std::string, std::string> byLowerCase;
  void Add(const std::string& name) {
    exact.insert(name);
    byLowerCase.emplace(LowerCase(name), name);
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
  const ImageRequest& request;
  CliReport& report;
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
  const CliRequest& request = image.request.request;
  job.extension = LowerCase(source.extension().string());
  job.name = source.stem().string() + "." + ExtensionLike(source, image.request.extension);
  const fs::path folder = request.outDir.empty() ? source.parent_path() : fs::path(request.outDir);
  job.folder = folder.string();
  job.shown = (folder / job.name).string();
  job.target = job.shown;
  const FolderNames& names = NamesIn(image, job.folder);
  if (!names.exact.contains(job.name)) {
    auto it = names.byLowerCase.find(LowerCase(job.name));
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
  switch (MakeImage(image.start, image.kind, image.request.request.scale, count, size,
                    job.extension, scratch)) {
    case ImageMade::Made:
      break;
    case ImageMade::NotAPicture:
      return fail(*job.arg, image.request.refusal);
    case ImageMade::EncoderFailed:
      return fail(job.shown, "cannot be written");
  }
  if (!job.clash.empty()) {
    job.about = job.shown;
    job.why = "clashes with " + job.clash + " (names differing only in case)";
    return;
  }
  switch (HostReplaceFile(job.target, scratch.image, image.request.request.force, id)) {
    case HostWrite::Written:
      job.written = true;
      return;
    case HostWrite::Exists:
      return fail(job.shown, "exists; not replaced (--force replaces it)");
    case HostWrite::Directory:
      return fail(job.shown, "is a directory");
    case HostWrite::SameAsRead:
      return fail(job.shown, "is the file being converted; not replaced");
    case HostWrite::LinkRefused:
      return fail(job.shown, "is a link another user made in a shared folder; not followed");
    case HostWrite::Failed:
      return fail(job.shown, "cannot be written");
  }
}

}  // namespace

ImageStart ImageStartNow() {
  ImageStart start;
  const DisplayOptions& o = Options();
  start.attr = o.attr != 0;
  start.inverse = o.inverse != 0;
  start.flashMode = o.flash.load();
  start.picMode = o.picMode;
  start.color = o.color != 0;
  ReadPalette(start.still);
  FlashSwap();
  ReadPalette(start.swapped);
  FlashSwap();
  return start;
}

size_t RunImageConversions(const ImageRequest& request, CliReport& report) {
  ImageRun image{request, report, ImageStartNow(), request.kind, {}, {}};

  const std::vector<std::string>& files = request.request.files;
  const size_t workers = std::min(ParallelWorkers(), std::max<size_t>(files.size(), 1));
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
      if (job.run && !targets.insert(LowerCase(job.target)).second) break;
      batch.push_back(std::move(job));
    }
    RunInParallel(batch.size(), workers, [&](size_t i, size_t worker) {
      if (batch[i].run) RunImageJob(image, batch[i], image.scratch[worker]);
    });
    for (ImageJob& job : batch) {
      if (job.written) NamesIn(image, job.folder).Add(job.name);
      if (!job.why.empty()) {
        Complain(report, job.about, job.why);
        ++failed;
      }
    }
    if (report.progress) ShowProgress(report, next, files.size());
  }
  return failed;
}
