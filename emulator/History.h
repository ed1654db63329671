#pragma once

// The undo journal behind step back. Each step — one executed instruction with the
// interrupt entry before it, or one change from outside the CPU (a key or mouse byte in
// a port, a register or byte edited by hand, a requested interrupt) — leaves one small
// record: the registers and marks as they were before it and the old value of every byte
// it wrote, nothing else. Undoing the last record puts the machine back exactly as it was.
//
// Records are packed into chunks of 1 MiB; when the journal holds more than its budget
// the oldest chunk is dropped, so the history reaches back as far as the budget allows.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "machine/MachineState.h"

namespace tavrin {

// What a step changed, read from its undo record and the machine after it.
struct ChangeSet {
  std::uint16_t registers = 0;      // bit (1 << Register) for each register that changed
  std::uint8_t flags = 0;           // CCR bits that changed
  std::vector<std::uint16_t> bytes;  // addresses whose byte changed, in write order, once each
};

class History {
 public:
  static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;  // 256 MiB

  explicit History(std::size_t budgetBytes = kDefaultBudget);

  // A step: begin() before it (the registers and marks as they are), noteWrite() for each
  // byte it is about to write (the byte's value before the write), end() after it. The
  // CPU notes its own writes in cpuLog(), which the caller hands to the machine.
  void begin(const MachineState& state);
  [[nodiscard]] WriteLog& cpuLog() { return cpuLog_; }
  void noteWrite(std::uint16_t address, std::uint8_t oldValue) {
    writes_.push_back({address, oldValue});
  }
  void end(const MachineState& state);
  // end() for a change from outside the CPU, which leaves no record when it changed
  // nothing (a key port given the code it already held, say).
  void endIfChanged(const MachineState& state);

  // Restores the state before the last step and forgets the step. False when there is none.
  bool undo(MachineState& state);

  // What the last step changed, when the machine is as that step left it.
  [[nodiscard]] ChangeSet lastChange(const MachineState& state) const;

  void clear();
  [[nodiscard]] bool empty() const { return steps_ == 0; }
  [[nodiscard]] std::uint64_t steps() const { return steps_; }
  // The memory the records hold: whole chunks of 1 MiB.
  [[nodiscard]] std::size_t bytesUsed() const { return chunks_.size() * kChunkSize; }

  // The most bytes one step may write.
  static constexpr std::size_t kMaxWrites = 0xFFFF;

 private:
  // The registers and marks before a step; stored after the step's written bytes, so the
  // last record is read from the end of its chunk backwards.
  struct Header {
    std::uint16_t X, Y, PC, SP;
    std::uint8_t A, B, CCR, marks;
    std::uint16_t cycleDelta;  // cycles the step added
    std::uint16_t writeCount;
  };
  static_assert(sizeof(Header) == 16);
  struct Write {
    std::uint16_t address;
    std::uint8_t old;
  };
  static constexpr std::size_t kWriteSize = 3;
  static constexpr std::size_t kChunkSize = std::size_t{1} << 20;

  struct Chunk {
    std::vector<std::uint8_t> bytes;
    std::uint64_t steps = 0;
  };

  [[nodiscard]] bool lastRecord(Header& header, const std::uint8_t*& writes) const;
  void dropOldest();

  std::size_t budget_;
  std::deque<Chunk> chunks_;
  std::uint64_t steps_ = 0;

  Header pending_{};
  std::uint64_t cyclesBefore_ = 0;
  std::vector<Write> writes_;
  WriteLog cpuLog_;
};

}  // namespace tavrin
