// Which container a file is, from its extension and, where the format has
// one, its magic; and the one table from kind to reader and tag.
#include <array>
#include <cctype>
#include <cstring>

#include "containers/containers.h"

namespace {

struct KindRow {
  ContainerKind kind;
  std::string_view extension;  // lower case, without the dot; empty for Hobeta's "$x"
  std::string_view tag;
  std::string_view magic;      // empty: none
  ContainerScreens (*read)(std::span<const uint8_t>);
};

// clang-format off
constexpr std::array<KindRow, 8> kKinds = {{
    // kind                   ext    tag       magic             reader
    {ContainerKind::Tap,      "tap", "tap",    "",               ReadTapScreens},
    {ContainerKind::Tzx,      "tzx", "tzx",    "ZXTape!\x1A",    ReadTzxScreens},
    {ContainerKind::Sna,      "sna", "sna",    "",               ReadSnaScreens},
    {ContainerKind::Z80,      "z80", "z80",    "",               ReadZ80Screens},
    {ContainerKind::Szx,      "szx", "szx",    "ZXST",           ReadSzxScreens},
    {ContainerKind::Trd,      "trd", "trd",    "",               ReadTrdScreens},
    {ContainerKind::Scl,      "scl", "scl",    "SINCLAIR",       ReadSclScreens},
    {ContainerKind::Hobeta,   "",    "hobeta", "",               ReadHobetaScreens},
}};
// clang-format on

const KindRow* RowOf(ContainerKind kind) {
  for (const KindRow& row : kKinds)
    if (row.kind == kind) return &row;
  return nullptr;
}

bool HasMagic(std::span<const uint8_t> bytes, std::string_view magic) {
  return !magic.empty() && bytes.size() >= magic.size() &&
         std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

}  // namespace

ContainerKind ContainerKindForName(std::string_view name) {
  // The extension after the last dot of the last component: host names may
  // hold several dots, and a path's folders may hold some too.
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return ContainerKind::None;
  std::string extension;
  for (char c : name.substr(dot + 1))
    extension += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Hobeta names its type after a "$": ".$c", ".$b", ".$#", ...
  if (extension.size() == 2 && extension[0] == '$') return ContainerKind::Hobeta;
  for (const KindRow& row : kKinds)
    if (!row.extension.empty() && row.extension == extension) return row.kind;
  return ContainerKind::None;
}

ContainerKind ContainerKindOf(std::string_view name, std::span<const uint8_t> bytes) {
  const ContainerKind named = ContainerKindForName(name);
  if (named == ContainerKind::None) return named;
  for (const KindRow& row : kKinds)
    if (HasMagic(bytes, row.magic)) return row.kind;
  const KindRow* row = RowOf(named);
  return row->magic.empty() ? named : ContainerKind::None;
}

std::string_view ContainerTag(ContainerKind kind) {
  const KindRow* row = RowOf(kind);
  return row ? row->tag : std::string_view();
}

ContainerScreens ReadContainerScreens(ContainerKind kind, std::span<const uint8_t> bytes) {
  const KindRow* row = RowOf(kind);
  return row ? row->read(bytes) : ContainerScreens{};
}
