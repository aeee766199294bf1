// The screens of containers named on the converter's command line.
#include "convert/cli_containers.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "containers/containers.h"
#include "containers/screen_names.h"
#include "convert/cli_image.h"
#include "convert/cli_image_run.h"
#include "formats/formats.h"
#include "picture/options.h"
#include "platform/host_files.h"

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

const char* WhyNotWritten(HostWrite outcome) {
  switch (outcome) {
    case HostWrite::Exists: return "exists; not replaced (--force replaces it)";
    case HostWrite::Directory: return "is a directory";
    case HostWrite::SameAsRead: return "is the file being converted; not replaced";
    default: return "cannot be written";
  }
}

// Writes every screen of one container; false when any was not written.
bool ConvertContainer(const CliRequest& request, const std::string& arg, CliReport& report,
                      ImageScratch& scratch) {
  const char* extension = ScreenExtension(request.kind);
  if (*extension == '\0') {
    Complain(report, arg, "a tape, snapshot or disk image: its screens convert to png, gif or scr");
    return false;
  }
  // One byte more than the largest container tells a larger file.
  std::error_code error;
  const uintmax_t onDisk = fs::file_size(arg, error);
  std::vector<uint8_t> bytes(error ? 1 : std::min<uintmax_t>(onDisk, kLargestContainerBytes) + 1);
  size_t count = 0;
  uint64_t size = 0;
  HostFileId id;
  switch (HostReadFile(arg, bytes, count, size, id)) {
    case HostRead::Read: break;
    case HostRead::Missing: Complain(report, arg, "no such file"); return false;
    case HostRead::Directory: Complain(report, arg, "is a directory"); return false;
    default: Complain(report, arg, "cannot be read"); return false;
  }
  if (size > kLargestContainerBytes) {
    Complain(report, arg, "too large for a tape, snapshot or disk image");
    return false;
  }
  bytes.resize(count);
  const fs::path source(arg);
  const ContainerScreens screens =
      ReadContainerScreens(ContainerKindOf(source.filename().string(), bytes), bytes);
  if (screens.empty()) {
    Complain(report, arg, "holds no screen");
    return false;
  }
  const fs::path folder = request.outDir.empty() ? source.parent_path() : fs::path(request.outDir);
  const std::vector<std::string> names =
      NumberedNames(source.stem().string(), screens.size(), ExtensionLike(source, extension));
  ResetDisplayOptions();  // every file from the start values, as every picture
  const ImageStart start = ImageStartNow();
  bool all = true;
  for (size_t i = 0; i < screens.size(); ++i) {
    const std::string target = (folder / names[i]).string();
    std::span<const uint8_t> out = screens[i].bytes;
    if (request.kind != CliKind::Scr) {
      std::copy(screens[i].bytes.begin(), screens[i].bytes.end(), scratch.file.begin());
      const ImageKind kind = request.kind == CliKind::Gif ? ImageKind::Gif : ImageKind::Png;
      if (MakeImage(start, kind, request.scale, kScrFullSize, kScrFullSize, ".scr", scratch) !=
          ImageMade::Made) {
        Complain(report, target, "cannot be written");
        all = false;
        continue;
      }
      out = scratch.image;
    }
    const HostWrite written = HostReplaceFile(target, out, request.force, id);
    if (written != HostWrite::Written) {
      Complain(report, target, WhyNotWritten(written));
      all = false;
    }
  }
  return all;
}

}  // namespace

bool IsContainerArg(const std::string& arg) {
  if (ContainerKindForName(fs::path(arg).filename().string()) == ContainerKind::None) return false;
  std::error_code error;
  if (!fs::is_regular_file(arg, error)) return false;
  const uintmax_t size = fs::file_size(arg, error);
  return !error && (size > 0xFFFFFFFFu || FormatForSize(static_cast<uint32_t>(size)) == PictureFormat::None);
}

size_t ConvertWithContainers(const CliRequest& request, CliReport& report,
                             const std::function<size_t(const CliRequest&)>& convertPictures) {
  size_t failed = 0;
  CliRequest pictures = request;
  pictures.files.clear();
  const auto flush = [&] {
    if (pictures.files.empty()) return;
    failed += convertPictures(pictures);
    pictures.files.clear();
  };
  std::unique_ptr<ImageScratch> scratch;
  for (const std::string& arg : request.files) {
    if (!IsContainerArg(arg)) {
      pictures.files.push_back(arg);
      continue;
    }
    flush();
    if (!scratch) scratch = std::make_unique<ImageScratch>();
    if (!ConvertContainer(request, arg, report, *scratch)) ++failed;
  }
  flush();
  return failed;
}
