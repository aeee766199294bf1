// Fuzzes every container reader on the same bytes in memory: none may read
// past the end (the sanitizers watch), and a reader that copies screens
// without unpacking them gives only bytes that stand in the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "containers/containers.h"
#include "fuzz_support.h"

namespace {

bool AllInFile(const ContainerScreens& screens, std::span<const uint8_t> file) {
  for (const ContainerScreen& screen : screens)
    if (std::search(file.begin(), file.end(), screen.bytes.begin(), screen.bytes.end()) == file.end())
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  // At most one screen per 6912 bytes of file for the kinds that store them whole.
  const size_t most = size / kContainerScreenBytes;
  for (ContainerKind kind : {ContainerKind::Tap, ContainerKind::Tzx, ContainerKind::Sna,
                             ContainerKind::Trd, ContainerKind::Scl, ContainerKind::Hobeta}) {
    const ContainerScreens screens = ReadContainerScreens(kind, file);
    FUZZ_REQUIRE(AllInFile(screens, file));
    FUZZ_REQUIRE(kind == ContainerKind::Trd || screens.size() <= most);
    FUZZ_REQUIRE(screens.size() <= 255 || kind == ContainerKind::Tap || kind == ContainerKind::Tzx);
  }
  // The snapshot kinds unpack their pages: one screen at most.
  for (ContainerKind kind : {ContainerKind::Z80, ContainerKind::Szx})
    FUZZ_REQUIRE(ReadContainerScreens(kind, file).size() <= 1);
  FUZZ_REQUIRE(ContainerKindOf("F.TZX", file) == ContainerKind::None ||
               ContainerKindOf("F.TZX", file) == ContainerKind::Tzx ||
               ContainerKindOf("F.TZX", file) == ContainerKind::Szx ||
               ContainerKindOf("F.TZX", file) == ContainerKind::Scl);
  return 0;
}
