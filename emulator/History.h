#pragma once

// The undo journal behind step back. Each step — one executed instruction with the
// interrupt entry before it, or one change from outside the CPU (a key or mouse byte in
// a port, a register or byte edited by hand, a requested interrupt) — leaves one small
// record: the registers and marks as they were before it and the old value of every byte
// it wrote, nothing else. Undoing the last record puts the machine back exactly as it was.
//
// Records are packed into chunks of 1 MiB; when the journal holds more than its budget
// the oldest chunk is dropped, so the history reaches back as far as the budget allows.
// A record is 16 bytes plus 3 for each byte written: the default budget of 256 MiB holds
// more than ten million instructions of any program.
//
// The CPU core writes the records of the instructions it executes straight into the
// current chunk (room(), appended()); everything else goes through begin() and end().

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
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
  // byte it is about to write (the byte's value before the write), end() after it.
  void begin(const MachineState& state);
  void noteWrite(std::uint16_t address, std::uint8_t oldValue) { writes_.push_back({address, oldValue}); }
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


  // --- the record, as the CPU core writes it ------------------------------------------
  //
  // The registers and marks before the step, as two words (kBeforeBytes): X, Y, PC, SP,
  // then A, B, CCR and the marks. Then the old value of each byte written, in write order:
  // address high, address low, old byte. Then one word (kAfterBytes): the cycles the step
  // added and the record's length up to that word. The last record is read from the end
  // of its chunk backwards. The words are in the machine's own byte order: a journal is
  // never stored.
  struct Before {
    std::uint16_t X, Y, PC, SP;
    std::uint8_t A, B, CCR, marks;
  };
  static constexpr std::size_t kBeforeBytes = 12;
  static constexpr std::size_t kAfterBytes = 4;
  static constexpr std::size_t kWriteSize = 3;
  // The most bytes one step may write: its length must fit the After word.
  static constexpr std::size_t kMaxWrites = (0xFFFF - kBeforeBytes) / kWriteSize;

  static constexpr std::uint64_t registerWord(unsigned x, unsigned y, unsigned pc, unsigned sp) {
    return std::uint64_t{x} | std::uint64_t{y} << 16 | std::uint64_t{pc} << 32 | std::uint64_t{sp} << 48;
  }
  static constexpr std::uint32_t markWord(unsigned a, unsigned b, unsigned ccr, unsigned marks) {
    return (a & 0xFF) | (b & 0xFF) << 8 | (ccr & 0xFF) << 16 | (marks & 0xFF) << 24;
  }
  static constexpr std::uint32_t afterWord(unsigned cycles, unsigned length) {
    return (cycles & 0xFFFF) | (length & 0xFFFF) << 16;
  }

  // Bits of Before::marks.
  static constexpr std::uint8_t kWaitingMark = 0x04;  // below them the pending interrupts
  static constexpr std::uint8_t kHaltedMark = 0x08;
  static constexpr std::uint8_t kDisplayDirtyMark = 0x10;
  static constexpr std::uint8_t kM6811Mark = 0x20;
  static constexpr std::uint8_t marks(std::uint8_t pending, bool waiting, bool halted, bool displayDirty,
                                      CpuModel model) {
    return static_cast<std::uint8_t>((pending & (kNmiPending | kIrqPending)) | (waiting ? kWaitingMark : 0) |
                                     (halted ? kHaltedMark : 0) | (displayDirty ? kDisplayDirtyMark : 0) |
                                     (model == CpuModel::M6811 ? kM6811Mark : 0));
  }

  // Free bytes at the end of the journal, at least `atLeast` of them (a new chunk when the
  // current one has fewer left; the oldest chunks go when the budget is exceeded).
  struct Room {
    std::uint8_t* begin;
    std::uint8_t* end;
  };
  Room room(std::size_t atLeast);
  // `records` whole records have been written into the room, up to `end`.
  void appended(const std::uint8_t* end, std::uint64_t records);

 private:
  static constexpr std::size_t kChunkSize = std::size_t{1} << 20;

  struct Chunk {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t used = 0;
    std::uint64_t steps = 0;
  };
  struct Write {
    std::uint16_t address;
    std::uint8_t old;
  };

  // The last record: its Before, its writes (kWriteSize bytes each), its cycles.
  struct Record {
    Before before;
    const std::uint8_t* writes;
    std::size_t count;  // of writes
    std::uint16_t cycles;
    std::size_t size;  // bytes, the After word included
  };
  static void writeBefore(std::uint8_t* at, const Before& before);
  [[nodiscard]] bool lastRecord(Record& record) const;
  void newChunk();
  void dropOldest();

  std::size_t budget_;
  std::deque<Chunk> chunks_;
  std::unique_ptr<std::uint8_t[]> spare_;  // a dropped chunk's buffer, for the next one
  std::uint64_t steps_ = 0;

  Before pending_{};
  std::uint64_t cyclesBefore_ = 0;
  std::vector<Write> writes_;
};

}  // namespace tavrin
