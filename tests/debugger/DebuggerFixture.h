#pragma once

// A machine with its debugger, programs assembled from source, and a whole-machine
// snapshot for comparing states.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "debugger/Debugger.h"

namespace tavrin::test {

// Everything a step may change, all 65,536 bytes included.
struct Snapshot {
  std::array<std::uint8_t, 0x10000> memory;
  std::uint16_t A, B, X, Y, PC, SP, CCR;
  std::uint8_t pending;
  bool waiting, halted, displayDirty;
  CpuModel model;
  std::uint64_t cycles;

  explicit Snapshot(const MachineState& s)
      : memory(s.memory), A(s.A), B(s.B), X(s.X), Y(s.Y), PC(s.PC), SP(s.SP), CCR(s.CCR),
        pending(s.pendingInterrupts), waiting(s.waitingForInput), halted(s.halted),
        displayDirty(s.displayDirty), model(s.cpuModel), cycles(s.cycles) {}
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
                "want PC=%04X A=%02X B=%02X X=%04X Y=%04X SP=%04X CCR=%02X P=%d W=%d H=%d DD=%d CYC=%llu / "
                "got PC=%04X A=%02X B=%02X X=%04X Y=%04X SP=%04X CCR=%02X P=%d W=%d H=%d DD=%d CYC=%llu",
                want.PC, want.A, want.B, want.X, want.Y, want.SP, want.CCR, want.pending, want.waiting,
                want.halted, want.displayDirty, static_cast<unsigned long long>(want.cycles), got.PC, got.A,
                got.B, got.X, got.Y, got.SP, got.CCR, got.pending, got.waiting, got.halted,
                got.displayDirty, static_cast<unsigned long long>(got.cycles));
  return buf;
}

struct DebuggerMachine {
  std::unique_ptr<MachineState> state = std::make_unique<MachineState>();
  Debugger debugger{*state};

  explicit DebuggerMachine(std::string_view source, CpuModel model = CpuModel::M6811) {
    state->cpuModel = model;
    const AssemblyResult result = debugger.assemble(source);
    EXPECT_TRUE(result.success) << result.output;
  }

  MachineState* operator->() { return state.get(); }

  // Steps until PC is `address`; fails the test after `limit` instructions.
  void stepTo(std::uint16_t address, int limit = 1000) {
    for (int i = 0; i < limit && state->PC != address; ++i) debugger.step();
    ASSERT_EQ(state->PC, address);
  }

  // Runs the begun command to its end in slices of `slice` passes.
  SliceResult finish(std::uint64_t slice = 1000, int slices = 1000) {
    SliceResult r;
    for (int i = 0; i < slices; ++i) {
      r = debugger.runSlice(slice);
      if (r.reason != StopReason::Budget) return r;
    }
    ADD_FAILURE() << "the command did not end";
    return r;
  }
};

}  // namespace tavrin::test
