#pragma once

// The bodies of the fuzz targets. The libFuzzer entry points call them, and so does a
// unit test that replays every input kept under fuzz/regressions.

#include <cstddef>
#include <cstdint>

namespace tavrin::fuzz {

// Assembles arbitrary source bytes for the model chosen by the first byte, checks what
// the result promises, and runs a successful program for a bounded number of steps.
void assembleAndRun(const std::uint8_t* data, std::size_t size);

// Runs the CPU core on a machine whose registers, model, pending interrupts and memory
// come from the input, checking the register invariants after every instruction.
void runMachine(const std::uint8_t* data, std::size_t size);

}  // namespace tavrin::fuzz
