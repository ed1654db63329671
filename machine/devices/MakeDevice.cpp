#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "machine/MachineState.h"
#include "machine/devices/DeviceKinds.h"
#include "machine/devices/Mc6821.h"
#include "machine/devices/Mc6850.h"
#include "machine/devices/TeachingDevices.h"

namespace tavrin {

namespace {

constexpr DeviceRegister kPortNames[] = {
    {0, "other key"},
    {1, "character key"},
    {2, "mouse column"},
    {3, "mouse row"},
};

// The first setting of `entry` not among `known`, with its error; true when all are known.
bool settingsKnown(const BoardDevice& entry, std::initializer_list<std::string_view> known, std::string& error) {
  for (const auto& [key, value] : entry.settings) {
    if (std::find(known.begin(), known.end(), key) == known.end()) {
      error = entry.name + ": unknown setting \"" + key + "\" for " + entry.kind;
      return false;
    }
  }
  return true;
}

std::unique_ptr<Device> makeAcia(const BoardDevice& entry, std::uint64_t clockHz, std::string& error) {
  if (!settingsKnown(entry, {"clock"}, error)) return nullptr;
  const std::int64_t clock = entry.setting("clock").value_or(static_cast<std::int64_t>(acia::kDefaultClockHz));
  if (clock < 1 || clock > static_cast<std::int64_t>(acia::kMaxClockHz)) {
    error = entry.name + ": clock must be 1 to " + std::to_string(acia::kMaxClockHz) + " Hz";
    return nullptr;
  }
  return std::make_unique<Mc6850>(static_cast<std::uint64_t>(clock), clockHz);
}

}  // namespace

std::unique_ptr<Device> makeDevice(const BoardDevice& entry, std::uint64_t clockHz, std::string& error) {
  if (entry.kind == "mc6850") return makeAcia(entry, clockHz, error);
  if (entry.kind == "mc6821") return settingsKnown(entry, {}, error) ? std::make_unique<Mc6821>() : nullptr;
  if (entry.kind == "teaching-screen") return std::make_unique<MemoryDevice>(kDisplaySize, std::span<const DeviceRegister>{});
  if (entry.kind == "teaching-ports") return std::make_unique<MemoryDevice>(4, kPortNames);
  error = "unknown device kind \"" + entry.kind + "\"";
  return nullptr;
}

}  // namespace tavrin
