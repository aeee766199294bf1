// Writes the project's sample pictures into a folder.
//
// Usage: samplegen <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "sample_containers.h"
#include "sample_pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: samplegen <folder>\n");
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::vector<SampleFile> samples = AllSamples();
  // Tapes, snapshots and disks holding screens, beside the pictures.
  for (SampleContainer& container : ContainerSamples())
    samples.push_back({container.name, std::move(container.data)});
  for (const SampleFile& sample : samples) {
    std::ofstream out(folder / sample.name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(sample.data.data()),
              static_cast<std::streamsize>(sample.data.size()));
    if (!out) {
      std::fprintf(stderr, "samplegen: cannot write %s\n", (folder / sample.name).c_str());
      return 1;
    }
  }
  return 0;
}
