#pragma once

// A small board for the device tests: RAM below $8000, an ACIA named "console" at
// $8004-$8005 and a PIA named "pia" at $8008-$800B, both decoded every $40 up to $8FFF
// as on a board that decodes only a few address lines. A 1 MHz E clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/Board.h"
#include "machine/DeviceBus.h"
#include "machine/MachineState.h"
#include "machine/SerialLine.h"

namespace tavrin::test {

inline constexpr std::uint16_t kAcia = 0x8004;
inline constexpr std::uint16_t kPia = 0x8008;

inline Board deviceBoard(std::vector<std::pair<std::string, std::int64_t>> aciaSettings = {},
                         std::uint64_t clockHz = 1'000'000) {
  Board board;
  board.name = "test";
  board.clockHz = clockHz;
  board.ranges.push_back({0x0000, 0x7FFF, MemoryKind::Ram, {}});
  BoardDevice acia;
  acia.kind = "mc6850";
  acia.name = "console";
  acia.base = kAcia;
  acia.mirrorEvery = 0x40;
  acia.mirrorLast = 0x8FFF;
  acia.console = true;
  acia.settings = std::move(aciaSettings);
  BoardDevice pia;
  pia.kind = "mc6821";
  pia.name = "pia";
  pia.base = kPia;
  pia.mirrorEvery = 0x40;
  pia.mirrorLast = 0x8FFF;
  board.devices = {acia, pia};
  return board;
}

// The board's bus and memory, with accesses at a cycle given by the test.
struct DeviceBoard {
  explicit DeviceBoard(const Board& board = deviceBoard())
      : bus(std::make_unique<DeviceBus>(board)), state(std::make_unique<MachineState>()) {
    EXPECT_EQ(bus->error(), "");
  }
  std::uint8_t read(std::uint16_t address, std::uint64_t cycle) { return bus->read(*state, address, cycle, 0); }
  void write(std::uint16_t address, std::uint8_t value, std::uint64_t cycle) {
    bus->write(*state, address, value, cycle, 0);
  }
  Device& acia() { return bus->device(0); }
  Device& pia() { return bus->device(1); }
  SerialLine& line() { return *bus->console(); }

  std::unique_ptr<DeviceBus> bus;
  std::unique_ptr<MachineState> state;
};

}  // namespace tavrin::test
