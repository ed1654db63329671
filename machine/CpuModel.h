#pragma once

#include <cstdint>

namespace tavrin {

// The two processors the machine can be. The value is also the index of the CPU box.
enum class CpuModel : std::uint8_t { M6800 = 0, M6811 = 1 };

}  // namespace tavrin
