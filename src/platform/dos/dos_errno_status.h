// The DOS status for a failed host call.
#pragma once

#include <cstdint>

namespace dos {

// `writing` tells a failed write from a failed read where the host error is the same.
uint16_t StatusFromErrno(int err, bool writing = false);

}  // namespace dos
