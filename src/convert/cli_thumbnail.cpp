// The picture is decoded by the same path as "--convert png" (MakeImage over
// the readers' table), so every picture the converter can make a PNG of gets
// a thumbnail; the PNG is then sampled down or up to the size asked for and
// encoded by the converter's own PNG writer.
#include "convert/cli_thumbnail.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>

#include "convert/cli_encode.h"
#include "convert/cli_image.h"
#include "convert/cli_image_run.h"
#include "convert/cli_report.h"
#include "picture/engine.h"
#include "picture/options.h"
#include "platform/file_uri.h"
#include "platform/host_files.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Thumbnail sizes file managers ask for are 128 to 1024; a few times that
// still makes a sensible image, more only eats memory.
constexpr int kMaxThumbnailSize = 4096;

bool ParseSize(const std::string& text, int& size) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, size);
  return ec == std::errc{} && ptr == end && size >= 1 && size <= kMaxThumbnailSize;
}

// Every pixel of `to` from the pixel of `from` its centre falls on.
void SampleFrame(const IndexedFrames& from, int width, int height, IndexedFrames& to) {
  to.width = width;
  to.height = height;
  to.colours = from.colours;
  to.frames.assign(1, std::vector<uint8_t>(static_cast<size_t>(width) * height));
  const std::vector<uint8_t>& source = from.frames.front();
  for (int y = 0; y < height; ++y) {
    const long sy = (2L * y + 1) * from.height / (2L * height);
    for (int x = 0; x < width; ++x) {
      const long sx = (2L * x + 1) * from.width / (2L * width);
      to.frames[0][static_cast<size_t>(y) * width + x] =
          source[static_cast<size_t>(sy) * from.width + static_cast<size_t>(sx)];
    }
  }
}

int Fail(const std::string& about, const std::string& why) {
  CliReport report;
  Complain(report, about, why);
  return kExitFailure;
}

int MakeThumbnail(int size, const std::string& input, const std::string& path,
                  const std::string& output) {
  auto scratch = std::make_unique<ImageScratch>();
  size_t count = 0;
  uint64_t fileSize = 0;
  HostFileId id;
  if (const HostRead read = HostReadFile(path, scratch->file, count, fileSize, id);
      read != HostRead::Read)
    return Fail(input, ReadComplaint(read, errno));
  const std::string extension = LowerCase(std::filesystem::path(path).extension().string());
  if (MakeImage(ImageStartNow(), ImageKind::Png, 1, count, fileSize, extension, *scratch) !=
      ImageMade::Made)
    return Fail(input, "not a picture the viewer can show");
  // The larger side becomes `size`, the other keeps the picture's proportions.
  const IndexedFrames& full = scratch->frames;
  const bool wide = full.width >= full.height;
  const int width =
      wide ? size : std::max(1, static_cast<int>(1L * size * full.width / full.height));
  const int height =
      wide ? std::max(1, static_cast<int>(1L * size * full.height / full.width)) : size;
  IndexedFrames thumbnail;
  SampleFrame(full, width, height, thumbnail);
  std::vector<uint8_t> png;
  if (!EncodePng(thumbnail, png)) return Fail(output, "cannot be written");
  switch (HostReplaceFile(output, png, true, id)) {
    case HostWrite::Written:
      return kExitOk;
    case HostWrite::SameAsRead:
      return Fail(output, "is the picture itself; not replaced");
    case HostWrite::Directory:  // or a pipe, a device: named for what it is
      return Fail(output, NotAFileComplaint(output));
    case HostWrite::LinkRefused:
      return Fail(output, kPlantedLinkRefusal);
    case HostWrite::Exists:
    case HostWrite::Failed:
      break;
  }
  return Fail(output, "cannot be written");
}

}  // namespace

bool ThumbnailInputPath(const std::string& input, std::string& path) {
  if (std::string_view(input).find("://") == std::string_view::npos) {
    path = input;
    return !path.empty() && path.find('\0') == std::string::npos;
  }
  return LocalPathOfFileUri(input, LocalHostName(), path);
}

int RunThumbnailCommand(const std::vector<std::string>& args) {
  int size = 0;
  if (args.size() != 3 || !ParseSize(args[0], size)) {
    std::fprintf(stderr, "velonyx: usage: velonyx --thumbnail SIZE INPUT OUTPUT (SIZE 1..%d)\n",
                 kMaxThumbnailSize);
    return kExitUsage;
  }
  std::string path;
  if (!ThumbnailInputPath(args[1], path)) return Fail(args[1], "not a local file");
  // The engine's palette without a screen, from the display options' start values.
  ResetDisplayOptions();
  StartPictureEngine();
  const int code = MakeThumbnail(size, args[1], path, args[2]);
  ReleasePngBlocks();
  StopPictureEngine();
  return code;
}
