#pragma once

// The bytes of a device's saved state: fixed-width little-endian fields appended to a
// buffer and read back in the same order. A reader past the end gives zeros and stays
// there, so a short buffer restores a harmless state instead of reading outside it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tavrin::state {

inline void put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void put8(std::vector<std::uint8_t>& out, std::uint8_t value) { out.push_back(value); }
inline void put64(std::vector<std::uint8_t>& out, std::uint64_t value) { put(out, value, 8); }

inline std::uint64_t get(std::span<const std::uint8_t>& in, int bytes) {
  if (in.size() < static_cast<std::size_t>(bytes)) {
    in = in.subspan(in.size());
    return 0;
  }
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= std::uint64_t{in[static_cast<std::size_t>(i)]} << (8 * i);
  in = in.subspan(static_cast<std::size_t>(bytes));
  return value;
}
inline std::uint8_t get8(std::span<const std::uint8_t>& in) { return static_cast<std::uint8_t>(get(in, 1)); }
inline std::uint64_t get64(std::span<const std::uint8_t>& in) { return get(in, 8); }
inline bool getBool(std::span<const std::uint8_t>& in) { return get8(in) != 0; }

}  // namespace tavrin::state
