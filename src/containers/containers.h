// The screens inside tapes, snapshots and disk images: pure readers over the
// bytes of a whole file, each giving the 6912-byte screens it holds in file
// order. A screen is found by its length, never by its load address, and a
// damaged or truncated file gives the screens that are whole in it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kContainerScreenBytes = 6912;
// Larger files are not read as containers: a real tape or disk image is far
// smaller, and a panel never reads a huge file to decide what it is.
constexpr uint32_t kLargestContainerBytes = 16u << 20;

struct ContainerScreen {
  // The name stored with the screen (tape header, TR-DOS entry) with trailing
  // spaces cut, byte for byte; empty when the container names none.
  std::string name;
  std::array<uint8_t, kContainerScreenBytes> bytes{};
};
using ContainerScreens = std::vector<ContainerScreen>;

enum class ContainerKind : uint8_t { None, Tap, Tzx, Sna, Z80, Szx, Trd, Scl, Hobeta };

// The kind a file name's extension names (".tap", ".tzx", ".sna", ".z80",
// ".szx", ".trd", ".scl", a Hobeta ".$x"), in either case; None for any other.
ContainerKind ContainerKindForName(std::string_view name);
// The kind of a file by its name and bytes: only a name that names a container
// is considered; the magic of TZX, SZX and SCL then decides, and a file whose
// extension asks for one of those without its magic is none.
ContainerKind ContainerKindOf(std::string_view name, std::span<const uint8_t> bytes);
// The format tag shown for a container: "tap", "tzx", ... ("hobeta" for Hobeta).
std::string_view ContainerTag(ContainerKind kind);

// The screens of a file of this kind, in file order.
ContainerScreens ReadContainerScreens(ContainerKind kind, std::span<const uint8_t> bytes);

// One reader per kind.
ContainerScreens ReadTapScreens(std::span<const uint8_t> bytes);
ContainerScreens ReadTzxScreens(std::span<const uint8_t> bytes);
ContainerScreens ReadSnaScreens(std::span<const uint8_t> bytes);
ContainerScreens ReadZ80Screens(std::span<const uint8_t> bytes);
ContainerScreens ReadSzxScreens(std::span<const uint8_t> bytes);
ContainerScreens ReadTrdScreens(std::span<const uint8_t> bytes);
ContainerScreens ReadSclScreens(std::span<const uint8_t> bytes);
ContainerScreens ReadHobetaScreens(std::span<const uint8_t> bytes);
