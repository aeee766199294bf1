// The PNG and GIF kinds: the files are read and made into images on worker
// threads, while this thread takes the images in command-line order, decides
// what becomes of each target and creates the files. One thread alone works
// in the target folders, so the workers never wait for a folder's lock.
#include "convert/cli_image_run.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "picture/flash.h"
#include "picture/options.h"
#include "platform/host_files.h"
#include "platform/host_links.h"
#include "platform/host_new_files.h"
#include "platform/parallel.h"
#include "platform/stop_signals.h"

namespace fs = std::filesystem;

namespace {

struct CaseBlindHash {
  size_t operator()(const std::string& text) const {
    size_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ static_cast<size_t>(std::tolower(c))) * 1099511628211ull;
    return hash;
  }
};
struct CaseBlindEqual {
  bool operator()(const std::string& a, const std::string& b) const {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
             return std::tolower(x) == std::tolower(y);
           });
  }
};

// The names in a target folder, each kept once, found ignoring case: the DOS
// layer, through which the program sees these folders again, could not tell
// names apart that differ only in case. A name this call wrote keeps the
// number of the input it was written from (plus one; 0: it was there).
using FolderNames = std::unordered_multimap<std::string, size_t, CaseBlindHash, CaseBlindEqual>;

// One file on its way: what the worker made of it.
struct ImageJob {
  std::string name;       // the target's name in its folder
  std::string folder;     // the target's folder ("" for the current one)
  const char* why = nullptr;  // why the file is not converted, when it is not
  bool aboutTarget = false;   // the complaint names the target, not the input
  uint64_t size = 0;          // of the input
  HostFileId id;
  std::vector<uint8_t> image;
  int file = -1;  // the image written to a file without a name in the folder
};

// Images made ahead of the one being written, at most.
constexpr size_t kImagesAhead = 64;
// The progress line is brought up to date this often (in files).
constexpr size_t kProgressEvery = 64;

struct ImageRun {
  const ImageRequest& request;
  CliReport& report;
  ImageStart start;
  std::vector<ImageScratch> scratch;  // one per worker
  std::vector<ImageJob> jobs;         // kImagesAhead slots
  std::map<std::string, FolderNames> folders;
  HostFolder open;                    // the folder files were last created in
  size_t failed = 0;
};

FolderNames& NamesIn(ImageRun& image, const std::string& folder) {
  auto [it, added] = image.folders.try_emplace(folder);
  if (added) {
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end;
         !error && entry != end; entry.increment(error))
      it->second.emplace(entry->path().filename().string(), 0);
  }
  return it->second;
}

// On a worker: the file read and made into an image, or why not.
void MakeJob(ImageRun& image, const std::string& arg, ImageJob& job, ImageScratch& scratch) {
  job.why = nullptr;
  job.aboutTarget = false;
  job.image.clear();
  if (arg == "-") {
    job.why = "standard input is not accepted; name the files to convert";
    return;
  }
  const fs::path source(arg);
  const CliRequest& request = image.request.request;
  job.name = source.stem().string() + "." + ExtensionLike(source, image.request.extension);
  job.folder = (request.outDir.empty() ? source.parent_path() : fs::path(request.outDir)).string();
  size_t count = 0;
  uint64_t size = 0;
  switch (HostReadFile(arg, scratch.file, count, size, job.id)) {
    case HostRead::Read:
      break;
    case HostRead::Missing:
      job.why = "no such file";
      return;
    case HostRead::Directory:
      job.why = "is a directory";
      return;
    case HostRead::NotRegular:
    case HostRead::Failed:
      job.why = "cannot be read";
      return;
  }
  const std::string extension = LowerCase(source.extension().string());
  switch (MakeImage(image.start, image.request.kind, request.scale, count, size, extension, scratch)) {
    case ImageMade::Made:
      job.image.swap(scratch.image);  // the scratch takes the slot's old buffer
      // Written here, side by side with the other workers: a file without a
      // name locks no folder. Only naming it does, on the one thread.
      job.file = HostUnnamedFile(job.folder, job.image);
      return;
    case ImageMade::NotAPicture:
      job.why = image.request.refusal;
      job.size = size;
      return;
    case ImageMade::EncoderFailed:
      job.why = "cannot be written";
      job.aboutTarget = true;
      return;
  }
}

std::string ShownTarget(const ImageJob& job) {
  return job.folder.empty() ? job.name : (fs::path(job.folder) / job.name).string();
}

// Replaces the target that exists, when asked to; the complaint otherwise.
std::string ReplaceTarget(ImageRun& image, const ImageJob& job, const std::string& target) {
  if (!image.request.request.force) return "exists; not replaced (--force replaces it)";
  if (!HostLinkMayBeFollowed(target)) return kPlantedLinkRefusal;
  switch (HostReplaceFile(target, job.image, true, job.id)) {
    case HostWrite::Written:
      return {};
    case HostWrite::Exists:
      return "exists; not replaced (--force replaces it)";
    case HostWrite::Directory:
      return NotAFileComplaint(target);
    case HostWrite::SameAsRead:
      return "is the file being converted; not replaced";
    case HostWrite::Failed:
      break;
  }
  return "cannot be written";
}

// Creates the new target in its folder; the complaint when that fails.
std::string CreateTarget(ImageRun& image, ImageJob& job, const std::string& target,
                         bool& existed) {
  existed = false;
  if (image.open.fd < 0 || image.open.path != job.folder)
    if (!HostOpenFolder(job.folder, image.open)) {
      HostDropFile(std::exchange(job.file, -1));
      return "cannot be written";
    }
  const int file = std::exchange(job.file, -1);
  switch (file >= 0 ? HostLinkFile(image.open, file, job.name)
                    : HostCreateFile(image.open, job.name, job.image)) {
    case HostCreate::Created:
      return {};
    case HostCreate::Exists:
      // Made by someone else since the folder was read.
      existed = true;
      return ReplaceTarget(image, job, target);
    case HostCreate::Failed:
      break;
  }
  return "cannot be written";
}

// On this thread, in command-line order: what becomes of the target.
void FinishJob(ImageRun& image, size_t input, ImageJob& job) {
  const std::vector<std::string>& files = image.request.request.files;
  const auto complain = [&](const std::string& about, const std::string& why) {
    Complain(image.report, about, why);
    ++image.failed;
  };
  if (job.why) {
    const bool refused = job.why == image.request.refusal;
    return complain(job.aboutTarget ? ShownTarget(job) : files[input],
                    refused ? RefusalFor(job.why, job.size) : job.why);
  }
  const std::string target = ShownTarget(job);
  FolderNames& names = NamesIn(image, job.folder);
  const auto [from, to] = names.equal_range(job.name);
  auto exact = std::find_if(from, to, [&](const auto& entry) { return entry.first == job.name; });
  if (exact == to && from != to)
    return complain(target, "clashes with " + from->first + " (names differing only in case)");
  std::string why;
  bool existed = exact != to;
  if (existed && exact->second != 0)
    why = "exists; not replaced (just written from " + files[exact->second - 1] + ")";
  else if (existed)
    why = ReplaceTarget(image, job, target);
  else
    why = CreateTarget(image, job, target, existed);
  if (!why.empty()) return complain(target, why);
  if (existed)
    exact->second = input + 1;
  else
    names.emplace(job.name, input + 1);
}

}  // namespace

size_t RunImageConversions(const ImageRequest& request, CliReport& report) {
  ImageRun image{request, report, {}, {}, {}, {}, {}, 0};
  const DisplayOptions& o = Options();
  image.start.attr = o.attr != 0;
  image.start.inverse = o.inverse != 0;
  image.start.flashMode = o.flash.load();
  image.start.picMode = o.picMode;
  ReadPalette(image.start.still);
  FlashSwap();
  ReadPalette(image.start.swapped);
  FlashSwap();

  const std::vector<std::string>& files = request.request.files;
  const size_t workers = std::min(ParallelWorkers(), std::max<size_t>(files.size(), 1));
  image.scratch.resize(workers);
  image.jobs.resize(std::min(kImagesAhead, std::max<size_t>(files.size(), 1)));
  const size_t slots = image.jobs.size();
  RunInOrder(
      files.size(), workers, slots,
      [&](size_t i, size_t worker) { MakeJob(image, files[i], image.jobs[i % slots], image.scratch[worker]); },
      [&](size_t i) {
        // A stop asked for before this file leaves it alone; one asked for
        // while it was written lets it be finished first.
        if (StopRequested() != StopSignal::None) return false;
        FinishJob(image, i, image.jobs[i % slots]);
        HostDropFile(std::exchange(image.jobs[i % slots].file, -1));  // when not named
        if (report.progress && ((i + 1) % kProgressEvery == 0 || i + 1 == files.size()))
          ShowProgress(report, i + 1, files.size());
        return StopRequested() == StopSignal::None;
      });
  HostCloseFolder(image.open);
  // A stop leaves images made ahead unnamed: they vanish with their handles.
  for (ImageJob& job : image.jobs) HostDropFile(std::exchange(job.file, -1));
  return image.failed;
}
