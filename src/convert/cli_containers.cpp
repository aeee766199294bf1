// The screens of containers named on the converter's command line.
#include "convert/cli_containers.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "containers/containers.h"
#include "containers/screen_names.h"
#include "convert/cli_image.h"
#include "convert/cli_image_run.h"
#include "convert/cli_report.h"
#include "formats/formats.h"
#include "picture/options.h"
#include "platform/host_files.h"
#include "platform/stop_signals.h"

namespace fs = std::filesystem;

namespace {

// The extension a kind writes for a container's screens; empty for the
// kinds that take no screens.
const char* ScreenExtension(CliKind kind) {
  switch (kind) {
    case CliKind::Png: return "png";
    case CliKind::Gif: return "gif";
    case CliKind::Scr: return "scr";
    default: return "";
  }
}

// Writes every screen of one container; false when any was not written.
bool ConvertContainer(const CliRequest& request, size_t input, CliReport& report,
                      CliTargets& targets, ImageScratch& scratch) {
  const std::string& arg = request.files[input];
  const char* extension = ScreenExtension(request.kind);
  // The kind is refused before the file is opened, so nothing is read for it.
  if (*extension == '\0') {
    Complain(report, arg, "a tape, snapshot or disk image: its screens convert to png, gif or scr");
    return false;
  }
  // One byte more than the largest container tells a larger file.
  std::error_code error;
  const uintmax_t onDisk = fs::file_size(arg, error);
  // A 1000-byte file gets a 1001-byte buffer, and a huge one no more than the limit plus one. When
  // the size cannot be had, one byte is allotted and the read still runs, so its result and errno
  // choose the complaint.
  std::vector<uint8_t> bytes(error ? 1 : std::min<uintmax_t>(onDisk, kLargestContainerBytes) + 1);
  size_t count = 0;
  uint64_t size = 0;
  HostFileId id;
  if (const HostRead read = HostReadFile(arg, bytes, count, size, id); read != HostRead::Read) {
    Complain(report, arg, ReadComplaint(read, errno));
    return false;
  }
  if (size > kLargestContainerBytes) {
    Complain(report, arg, "too large for a tape, snapshot or disk image");
    return false;
  }
  // Cuts off the spare byte, so that the kind is judged and the screens are read from the file's
  // own bytes alone.
  bytes.resize(count);
  const fs::path source(arg);
  const ContainerScreens screens =
      ReadContainerScreens(ContainerKindOf(source.filename().string(), bytes), bytes);
  if (screens.empty()) {
    Complain(report, arg, "holds no screen");
    return false;
  }
  const fs::path folder = request.outDir.empty() ? source.parent_path() : fs::path(request.outDir);
  // Named all at once, since the numbering depends on how many screens there are; names[i] belongs
  // to screens[i].
  const std::vector<std::string> names =
      NumberedNames(source.stem().string(), screens.size(), ExtensionLike(source, extension));
  ResetDisplayOptions();  // every file from the start values, as every picture
  // Taken after the reset, and shared by all screens of this container.
  const ImageStart start = ImageStartNow();
  bool all = true;
  for (size_t i = 0; i < screens.size() && StopRequested() == StopSignal::None; ++i) {
    CliOutput output;
    output.folder = folder.string();
    output.name = names[i];
    // The container's identity from the read goes with each screen, because a target that leads
    // back to the container through a link must not be overwritten.
    output.notSameAs = &id;
    const std::string target = ShownTarget(output);
    // For scr these bytes are written as they are. For PNG and GIF the span is moved to
    // scratch.image, which the next screen reuses, so each output is put in place before the loop
    // goes on.
    std::span<const uint8_t> out = screens[i].bytes;
    if (request.kind != CliKind::Scr) {
      std::copy(screens[i].bytes.begin(), screens[i].bytes.end(), scratch.file.begin());
      const ImageKind kind = request.kind == CliKind::Gif ? ImageKind::Gif : ImageKind::Png;
      if (MakeImage(start, kind, request.scale, kScrFullSize, kScrFullSize, ".scr", scratch) !=
          ImageMade::Made) {
        // One failed screen does not hold back the ones after it.
        Complain(report, target, "cannot be written");
        all = false;
        continue;
      }
      out = scratch.image;
    }
    output.bytes = out;
    const std::string why = PutOutput(targets, input, output);
    if (!why.empty()) {
      Complain(report, target, why);
      all = false;
    }
  }
  return all;
}

}  // namespace

bool IsContainerArg(const std::string& arg) {
  // The name is tested first, so files with other extensions cost no disk access here.
  if (ContainerKindForName(fs::path(arg).filename().string()) == ContainerKind::None) return false;
  std::error_code error;
  if (!fs::is_regular_file(arg, error)) return false;
  const uintmax_t size = fs::file_size(arg, error);
  // The 32-bit test must come before the cast: a file of 4 GiB plus 6912 bytes would be narrowed
  // to 6912 and pass for a screen.
  return !error && (size > 0xFFFFFFFFu || FormatForSize(static_cast<uint32_t>(size)) == PictureFormat::None);
}

size_t ConvertWithContainers(const CliRequest& request, CliReport& report, CliTargets& targets,
                             const std::function<size_t(size_t first, size_t end)>& convertPictures) {
  size_t failed = 0;
  size_t first = 0;  // of the pictures not yet converted
  // Converts the pictures from `first` up to `end`, then steps over the container at `end`. With a
  // picture, a tape and a picture, flush(1) converts file 0 and sets `first` to 2, and the last
  // flush(3) converts file 2. Two containers in a row give an empty run, which is skipped.
  const auto flush = [&](size_t end) {
    if (first < end && StopRequested() == StopSignal::None) failed += convertPictures(first, end);
    first = end + 1;
  };
  std::unique_ptr<ImageScratch> scratch;
  for (size_t i = 0; i < request.files.size(); ++i) {
    if (!IsContainerArg(request.files[i])) continue;
    flush(i);
    if (StopRequested() != StopSignal::None) break;
    // Made at the first container and reused, so a command line of pictures alone never allots it.
    if (!scratch) scratch = std::make_unique<ImageScratch>();
    // A container counts as one failure, however many of its screens failed.
    if (!ConvertContainer(request, i, report, targets, *scratch)) ++failed;
  }
  flush(request.files.size());
  return failed;
}
