#pragma once

// What the IR readout shows after a Step Back: the instruction (its complete opcode and,
// where known, the address it was fetched from) that brought the machine to the state a
// Step Back returns to. A state is named by its cycle count since reset: every
// instruction adds cycles and a change from outside the CPU adds none, so the count names
// the last instruction of every state the history holds.
//
// The trail holds one entry per instruction the front end saw executed, at most `limit`
// of them (the oldest go first); a Step Back to a state older than that, or to one inside
// a stretch of instructions the front end did not see one by one, finds no entry.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "machine/MachineState.h"

namespace tavrin {

struct TrailEntry {
  std::uint16_t ir = 0;
  std::optional<std::uint16_t> address;
  bool operator==(const TrailEntry&) const = default;
};

class InstructionTrail {
 public:
  static constexpr std::size_t kDefaultLimit = std::size_t{1} << 20;

  explicit InstructionTrail(std::size_t limit = kDefaultLimit) : limit_(limit > 0 ? limit : 1) {}

  // The history starts again (a reset, an assembly, a load) at `cycles`; the readout
  // shows `shown` until the first instruction.
  void restart(std::uint64_t cycles, TrailEntry shown);
  // An instruction brought the machine to `cycles`; whatever lay beyond (steps undone
  // before) is forgotten.
  void record(std::uint64_t cycles, TrailEntry entry);
  // The entry of the state at `cycles`, after a Step Back; forgets the entries beyond it.
  [[nodiscard]] std::optional<TrailEntry> rewind(std::uint64_t cycles);

  [[nodiscard]] std::size_t size() const { return points_.size(); }

 private:
  struct Point {
    std::uint64_t cycles;
    TrailEntry entry;
  };
  void forgetBeyond(std::uint64_t cycles);

  std::size_t limit_;
  std::deque<Point> points_;
  std::uint64_t startCycles_ = 0;
  TrailEntry start_{};
};

// The address the instruction `ir` was fetched from, in the machine right after it
// executed from `pcBefore`: that address when it holds the opcode, else the start of the
// NMI or IRQ handler (an interrupt was taken first) that holds it; none otherwise.
std::optional<std::uint16_t> fetchedFrom(const MachineState& after, std::uint16_t pcBefore, std::uint16_t ir);

}  // namespace tavrin
