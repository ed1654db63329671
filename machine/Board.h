#pragma once

// A board as data: the CPU, its clock, what each address holds (RAM, ROM with its bytes,
// nothing), the devices and where they sit, and the monitor a program runs under. The
// teaching machine is the board `teaching`; boards/*.toml describe the others, and a
// course can write its own (board/BoardFile.h reads them).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "machine/CpuModel.h"

namespace tavrin {

enum class MemoryKind : std::uint8_t {
  Ram,
  Rom,       // the program's writes do nothing; outside changes are refused
  Unmapped,  // reads $FF, writes do nothing; outside changes are refused
};

// `first` to `last`, inclusive. A ROM's bytes repeat through the range when it is longer
// than they are (a ROM mirrored up to $FFFF).
struct MemoryRange {
  std::uint16_t first = 0;
  std::uint16_t last = 0xFFFF;
  MemoryKind kind = MemoryKind::Ram;
  std::vector<std::uint8_t> bytes;  // a ROM's contents
};

enum class InterruptLine : std::uint8_t { Irq, Nmi };

// A device at `base`; its registers repeat every `mirrorEvery` bytes up to `mirrorLast`
// when the board decodes only some address lines (0: no mirrors).
struct BoardDevice {
  std::string kind;  // "mc6850", "mc6821"
  std::string name;  // "console", "pia": the Memory view's and the Ports tab's prefix
  std::uint16_t base = 0;
  std::uint16_t mirrorEvery = 0;
  std::uint16_t mirrorLast = 0;
  // The device with its mirrors repeats again every `blockEvery` bytes up to `blockLast`
  // when the board decodes its whole I/O block with fewer lines still (0: no repeats):
  // an ACIA decoded by A0 in a slot of four bytes, in a block decoded by A2-A5 alone.
  std::uint16_t blockEvery = 0;
  std::uint16_t blockLast = 0;
  InterruptLine line = InterruptLine::Irq;
  // The serial device the Terminal and the runner's standard streams talk to.
  bool console = false;
  // Settings of the kind, by name ("clock" of an ACIA: the Hz of its transmit and receive
  // clock input).
  std::vector<std::pair<std::string, std::int64_t>> settings;
  [[nodiscard]] std::optional<std::int64_t> setting(const std::string& key) const {
    for (const auto& [k, v] : settings) {
      if (k == key) return v;
    }
    return std::nullopt;
  }
};

// Calls f(address, offset) for every address at which a device of `size` bytes of
// registers answers, mirrors and repeats included, each address at most once when the
// mirrors are at least `size` apart and the repeats at least the mirrored span apart.
template <typename F>
void forEachDeviceAddress(const BoardDevice& entry, unsigned size, F&& f) {
  const unsigned every = entry.mirrorEvery == 0 ? 0x10000u : entry.mirrorEvery;
  const unsigned last = entry.mirrorEvery == 0 ? entry.base + size - 1 : entry.mirrorLast;
  const unsigned blockEvery = entry.blockEvery == 0 ? 0x10000u : entry.blockEvery;
  const unsigned blockLast = entry.blockEvery == 0 ? entry.base : entry.blockLast;
  for (unsigned block = 0; entry.base + block <= blockLast && entry.base + block <= 0xFFFF; block += blockEvery) {
    for (unsigned copy = entry.base; copy <= last && copy + block <= 0xFFFF; copy += every) {
      for (unsigned k = 0; k < size && copy + block + k <= 0xFFFF; ++k) {
        f(static_cast<std::uint16_t>(copy + block + k), static_cast<std::uint16_t>(k));
      }
    }
  }
}

// A documented entry point of the monitor, for the Memory view, the disassembly and the
// guide: a JSR to it does what the monitor's routine does.
struct MonitorService {
  std::string name;  // "OUTEEE"
  std::uint16_t address = 0;
};

struct BoardMonitor {
  std::string name;  // "MIKBUG"
  // The monitor's reset code runs from the reset vector until PC reaches this address (its
  // command loop); the program then starts at its entry, as the monitor's G command
  // starts it, with SP and CCR as given.
  std::uint16_t readyAt = 0;
  std::uint16_t stack = 0;
  std::uint8_t ccr = 0xD0;
  // PC reaching one of these ends a Run: "Returned to the monitor" (a jump to its warm
  // start; its SWI handler when the program installed none of its own).
  std::vector<std::uint16_t> returns;
  std::vector<MonitorService> services;
};

struct Board {
  std::string name;         // "6800-kit"
  std::string description;  // one line for lists
  CpuModel cpu = CpuModel::M6811;
  // The teaching board takes the CPU box's model; every other board names its chip.
  bool anyCpu = false;
  std::uint64_t clockHz = 1'000'000;  // the E clock
  // Addresses no range covers are RAM on a board without ranges, else unmapped. Later
  // ranges never overlap earlier ones (the reader refuses it).
  std::vector<MemoryRange> ranges;
  std::vector<BoardDevice> devices;
  std::optional<BoardMonitor> monitor;
  // The screen at $FB00 and the key and mouse ports of the teaching machine: plain memory
  // the window paints and feeds.
  bool teachingScreen = false;
};

// The teaching machine: 64 KiB of RAM, the screen and the ports, any teaching model.
Board teachingBoard();

}  // namespace tavrin
