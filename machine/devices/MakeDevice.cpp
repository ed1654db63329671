#include <string>

#include "machine/MachineState.h"
#include "machine/devices/DeviceKinds.h"
#include "machine/devices/TeachingDevices.h"

namespace tavrin {

namespace {

constexpr DeviceRegister kPortNames[] = {
    {0, "other key"},
    {1, "character key"},
    {2, "mouse column"},
    {3, "mouse row"},
};

}  // namespace

std::unique_ptr<Device> makeDevice(const DeviceSpec& spec, std::uint64_t /*clockHz*/, std::string& error) {
  if (spec.kind == "teaching-screen") return std::make_unique<MemoryDevice>(kDisplaySize, std::span<const DeviceRegister>{});
  if (spec.kind == "teaching-ports") return std::make_unique<MemoryDevice>(4, kPortNames);
  error = "unknown device kind \"" + spec.kind + "\"";
  return nullptr;
}

}  // namespace tavrin
