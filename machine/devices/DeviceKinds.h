#pragma once

// The kinds of device a board file may name, and the factory that makes one.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "machine/Board.h"
#include "machine/Device.h"

namespace tavrin {

struct DeviceKind {
  std::string_view name;         // as board files write it: "mc6850"
  std::string_view description;  // "MC6850 ACIA (serial)"
  std::uint16_t size;            // bytes of registers it decodes
};
std::span<const DeviceKind> deviceKinds();

// A device of `entry.kind` on a board clocked at `clockHz`; null, with `error` set
// ("unknown device kind \"mc6851\""; "console: clock must be 1 to 10000000 Hz"), when the
// kind or one of its settings is not known or out of range.
std::unique_ptr<Device> makeDevice(const BoardDevice& entry, std::uint64_t clockHz, std::string& error);

}  // namespace tavrin
