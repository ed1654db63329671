#pragma once

// The teaching machine's screen and key and mouse ports as devices of its board. They are
// plain memory, as they always were: the CPU stores into them and the window paints and
// feeds them. As devices they only name their bytes for the Memory view.

#include "machine/Device.h"

namespace tavrin {

class MemoryDevice : public Device {
 public:
  MemoryDevice(std::uint16_t size, std::span<const DeviceRegister> names) : size_(size), names_(names) {}
  [[nodiscard]] std::uint16_t size() const override { return size_; }
  [[nodiscard]] bool inMemory() const override { return true; }
  // Never called: the bus leaves memory-backed registers to memory.
  std::uint8_t read(std::uint16_t, std::uint64_t) override { return 0; }
  void write(std::uint16_t, std::uint8_t, std::uint64_t) override {}
  [[nodiscard]] std::uint8_t peek(std::uint16_t, std::uint64_t) const override { return 0; }
  void reset() override {}
  void save(std::vector<std::uint8_t>&) const override {}
  void restore(std::span<const std::uint8_t>&) override {}
  [[nodiscard]] std::span<const DeviceRegister> registers() const override { return names_; }

 private:
  std::uint16_t size_;
  std::span<const DeviceRegister> names_;
};

}  // namespace tavrin
