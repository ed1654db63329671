#pragma once

// A machine with its debugger and programs assembled from source; the whole-machine
// snapshot for comparing states comes from tests/support/MachineSnapshot.h.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "debugger/Debugger.h"
#include "tests/support/MachineSnapshot.h"

namespace tavrin::test {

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
