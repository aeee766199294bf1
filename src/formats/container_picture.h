// Containers as pictures: a tape, snapshot or disk image read by name
// through the DOS services, and one of its screens shown under the
// container's own format tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "containers/containers.h"

// True when the name names a container and the size leaves room for a
// screen: such a file is listed as a picture, and what it holds is known
// once it is read.
bool MayHoldScreens(std::string_view name, uint32_t size);

// Reads the whole file and lists its screens; false when it cannot be read,
// is too large, is no container or holds no screen.
bool ReadContainerFile(std::string_view name, ContainerKind& kind, ContainerScreens& screens);

// Shows screen `index` (from 0) of the container `name`, the format tag
// naming the container ("tap", "tzx", ...); false, drawing nothing, when
// there is no such screen. `count` receives the number of screens.
bool LoadContainerPicture(int16_t x, int16_t y, std::string_view name, uint8_t scale,
                          size_t index, size_t& count);
