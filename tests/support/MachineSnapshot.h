#pragma once

// A whole-machine snapshot for comparing states: the tests of the batch core and of the
// debugger, and the debugger's fuzz target, hold step back and the batch against it.

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "machine/MachineState.h"

namespace tavrin::test {

// Everything a step may change, all 65,536 bytes included.
struct Snapshot {
  std::array<std::uint8_t, 0x10000> memory;
  std::uint16_t A, B, X, Y, PC, SP, CCR;
  std::uint8_t pending;
  bool waiting, halted, displayDirty, stopped;
  CpuModel model;
  std::uint64_t cycles;

  explicit Snapshot(const MachineState& s)
      : memory(s.memory), A(s.A), B(s.B), X(s.X), Y(s.Y), PC(s.PC), SP(s.SP), CCR(s.CCR),
        pending(s.pendingInterrupts), waiting(s.waitingForInput), halted(s.halted),
        displayDirty(s.displayDirty), stopped(s.stopped), model(s.cpuModel), cycles(s.cycles) {}
  bool operator==(const Snapshot&) const = default;
};

// The first difference between two snapshots, for the failure message.
inline std::string difference(const Snapshot& want, const Snapshot& got) {
  char buf[400];
  for (unsigned a = 0; a < 0x10000; ++a) {
    if (want.memory[a] != got.memory[a]) {
      std::snprintf(buf, sizeof buf, "memory %04X: want %02X got %02X", a, want.memory[a], got.memory[a]);
      return buf;
    }
  }
  std::snprintf(buf, sizeof buf,
                "want PC=%04X A=%02X B=%02X X=%04X Y=%04X SP=%04X CCR=%02X P=%d W=%d H=%d DD=%d S=%d M=%d CYC=%llu / "
                "got PC=%04X A=%02X B=%02X X=%04X Y=%04X SP=%04X CCR=%02X P=%d W=%d H=%d DD=%d S=%d M=%d CYC=%llu",
                want.PC, want.A, want.B, want.X, want.Y, want.SP, want.CCR, want.pending, want.waiting,
                want.halted, want.displayDirty, want.stopped, static_cast<int>(want.model),
                static_cast<unsigned long long>(want.cycles), got.PC, got.A, got.B, got.X, got.Y, got.SP, got.CCR,
                got.pending, got.waiting, got.halted, got.displayDirty, got.stopped, static_cast<int>(got.model),
                static_cast<unsigned long long>(got.cycles));
  return buf;
}

}  // namespace tavrin::test
