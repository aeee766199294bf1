// The PNG and GIF kinds: the files are read and made into images on worker
// threads, while this thread takes the images in command-line order, decides
// what becomes of each target and creates the files. One thread alone works
// in the target folders, so the workers never wait for a folder's lock.
#include "convert/cli_image_run.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "convert/cli_report.h"
#include "convert/cli_targets.h"
#include "picture/flash.h"
#include "picture/options.h"
#include "platform/host_files.h"
#include "platform/parallel.h"
#include "platform/stop_signals.h"

namespace fs = std::filesystem;

namespace {

// One file on its way: what the worker made of it.
struct ImageJob {
  CliOutput output;
  HostRead read = HostRead::Read;  // what opening the input gave
  int readError = 0;               // errno, when that was a failure
  const char* why = nullptr;  // why the file is not converted, when it is not
  bool aboutTarget = false;   // the complaint names the target, not the input
  uint64_t size = 0;          // of the input
  HostFileId id;
  std::vector<uint8_t> image;
};

// Images made ahead of the one being written, at most.
constexpr size_t kImagesAhead = 64;
// Open files kept free of the images' own: the standard streams, a folder
// read or linked into, the libraries' and a naming's hidden temporary.
constexpr size_t kFilesKeptFree = 16;
// The progress line is brought up to date this often (in files).
constexpr size_t kProgressEvery = 64;

struct ImageRun {
  const ImageRequest& request;
  CliReport& report;
  ImageStart start;
  std::vector<ImageScratch> scratch;  // one per worker
  std::vector<ImageJob> jobs;         // kImagesAhead slots
  CliTargets& targets;
  size_t failed = 0;
};

// On a worker: the file read and made into an image, or why not.
void MakeJob(ImageRun& image, const std::string& arg, ImageJob& job, ImageScratch& scratch) {
  job.read = HostRead::Read;
  job.why = nullptr;
  job.aboutTarget = false;
  job.image.clear();
  job.output.bytes = {};
  if (arg == "-") {
    job.why = "standard input is not accepted; name the files to convert";
    return;
  }
  const fs::path source(arg);
  const CliRequest& request = image.request.request;
  NameOutput(request, arg, image.request.extension, job.output);
  size_t count = 0;
  uint64_t size = 0;
  job.read = HostReadFile(arg, scratch.file, count, size, job.id);
  if (job.read != HostRead::Read) {
    job.readError = errno;
    return;
  }
  const std::string extension = LowerCase(source.extension().string());
  switch (MakeImage(image.start, image.request.kind, request.scale, count, size, extension, scratch)) {
    case ImageMade::Made:
      job.image.swap(scratch.image);  // the scratch takes the slot's old buffer
      job.output.bytes = job.image;
      job.output.notSameAs = &job.id;
      // Written here, side by side with the other workers: a file without a
      // name locks no folder. Only naming it does, on the one thread.
      StageOutput(image.request.request, job.output, true);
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

// On this thread, in command-line order: what becomes of the target.
void FinishJob(ImageRun& image, size_t input, ImageJob& job) {
  const std::vector<std::string>& files = image.request.request.files;
  std::string about = files[input];
  std::string why;
  if (job.read != HostRead::Read) {
    why = ReadComplaint(job.read, job.readError);
  } else if (job.why) {
    if (job.aboutTarget) about = ShownTarget(job.output);
    why = job.why == image.request.refusal ? RefusalFor(job.why, files[input], job.size) : job.why;
  } else {
    why = PutOutput(image.targets, input, job.output);
    about = ShownTarget(job.output);
  }
  if (why.empty()) return;
  Complain(image.report, about, why);
  ++image.failed;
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

size_t RunImageConversions(const ImageRequest& request, CliReport& report, CliTargets& targets,
                           size_t first, size_t end) {
  ImageRun image{request, report, ImageStartNow(), {}, {}, targets, 0};
  const std::vector<std::string>& files = request.request.files;
  const size_t count = end - first;
  // Each worker holds its input open while reading it, each image made ahead
  // its unnamed file until it is named: together within the process's
  // limit, or files that would convert fail for want of a handle.
  const size_t limit = OpenFilesLimit();
  const size_t handles = limit > kFilesKeptFree + 2 ? limit - kFilesKeptFree : 2;
  const size_t workers = std::min({ParallelWorkers(), std::max<size_t>(count, 1), handles / 2});
  image.scratch.resize(workers);
  image.jobs.resize(std::min({kImagesAhead, std::max<size_t>(count, 1), handles - workers}));
  const size_t slots = image.jobs.size();
  RunInOrder(
      count, workers, slots,
      [&](size_t i, size_t worker) {
        MakeJob(image, files[first + i], image.jobs[i % slots], image.scratch[worker]);
      },
      [&](size_t i) {
        // A stop asked for before this file leaves it alone; one asked for
        // while it was written lets it be finished first.
        if (StopRequested() != StopSignal::None) return false;
        FinishJob(image, first + i, image.jobs[i % slots]);
        if (report.progress && ((i + 1) % kProgressEvery == 0 || i + 1 == count))
          ShowProgress(report, first + i + 1, files.size());
        return StopRequested() == StopSignal::None;
      });
  // A stop leaves images made ahead unnamed: they vanish with their handles.
  for (ImageJob& job : image.jobs) DropStagedFile(job.output.staged);
  return image.failed;
}
