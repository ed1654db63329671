#include "emulator/History.h"

#include <algorithm>
#include <cstring>

#include "emulator/Registers.h"

namespace tavrin {

namespace {

constexpr std::uint8_t kWaitingMark = 0x04;
constexpr std::uint8_t kHaltedMark = 0x08;
constexpr std::uint8_t kDisplayDirtyMark = 0x10;
constexpr std::uint8_t kM6811Mark = 0x20;

std::uint8_t marksOf(const MachineState& s) {
  return static_cast<std::uint8_t>((s.pendingInterrupts & (kNmiPending | kIrqPending)) |
                                   (s.waitingForInput ? kWaitingMark : 0) |
                                   (s.halted ? kHaltedMark : 0) |
                                   (s.displayDirty ? kDisplayDirtyMark : 0) |
                                   (s.cpuModel == CpuModel::M6811 ? kM6811Mark : 0));
}

constexpr std::uint16_t bit(Register reg) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(reg)); }

}  // namespace

History::History(std::size_t budgetBytes) : budget_(std::max(budgetBytes, kChunkSize)) {
  writes_.reserve(64);
}

void History::begin(const MachineState& s) {
  pending_ = Header{s.X,  s.Y, s.PC, s.SP, static_cast<std::uint8_t>(s.A), static_cast<std::uint8_t>(s.B),
                    static_cast<std::uint8_t>(s.CCR), marksOf(s), 0, 0};
  cyclesBefore_ = s.cycles;
  writes_.clear();
  cpuLog_.count = 0;
}

void History::end(const MachineState& s) {
  // An instruction writes at most a few dozen bytes; the callers keep every outside
  // change below kMaxWrites bytes.
  for (unsigned i = 0; i < cpuLog_.count; ++i) writes_.push_back({cpuLog_.entries[i].address, cpuLog_.entries[i].old});
  cpuLog_.count = 0;
  pending_.cycleDelta = static_cast<std::uint16_t>(s.cycles - cyclesBefore_);
  pending_.writeCount = static_cast<std::uint16_t>(writes_.size());
  const std::size_t size = pending_.writeCount * kWriteSize + sizeof(Header);
  if (chunks_.empty() || chunks_.back().bytes.size() + size > kChunkSize) {
    chunks_.emplace_back();
    chunks_.back().bytes.reserve(kChunkSize);
  }
  Chunk& chunk = chunks_.back();
  const std::size_t at = chunk.bytes.size();
  chunk.bytes.resize(at + size);
  std::uint8_t* out = chunk.bytes.data() + at;
  for (std::size_t i = 0; i < pending_.writeCount; ++i) {
    out[0] = static_cast<std::uint8_t>(writes_[i].address >> 8);
    out[1] = static_cast<std::uint8_t>(writes_[i].address);
    out[2] = writes_[i].old;
    out += kWriteSize;
  }
  std::memcpy(out, &pending_, sizeof(Header));
  ++chunk.steps;
  ++steps_;
  writes_.clear();
  while (chunks_.size() * kChunkSize > budget_ && chunks_.size() > 1) dropOldest();
}

void History::endIfChanged(const MachineState& s) {
  const bool same = s.X == pending_.X && s.Y == pending_.Y && s.PC == pending_.PC && s.SP == pending_.SP &&
                    (s.A & 0xFF) == pending_.A && (s.B & 0xFF) == pending_.B &&
                    (s.CCR & 0xFF) == pending_.CCR && marksOf(s) == pending_.marks &&
                    s.cycles == cyclesBefore_ &&
                    std::all_of(writes_.begin(), writes_.end(),
                                [&](const Write& w) { return s.memory[w.address] == w.old; });
  if (same) {
    writes_.clear();
    return;
  }
  end(s);
}

void History::dropOldest() {
  steps_ -= chunks_.front().steps;
  chunks_.pop_front();
}

bool History::lastRecord(Header& header, const std::uint8_t*& writes) const {
  if (chunks_.empty() || chunks_.back().steps == 0) return false;
  const std::vector<std::uint8_t>& bytes = chunks_.back().bytes;
  std::memcpy(&header, bytes.data() + bytes.size() - sizeof(Header), sizeof(Header));
  writes = bytes.data() + bytes.size() - sizeof(Header) - header.writeCount * kWriteSize;
  return true;
}

bool History::undo(MachineState& s) {
  Header h{};
  const std::uint8_t* writes = nullptr;
  if (!lastRecord(h, writes)) return false;
  // The bytes in reverse order of writing, so a byte written twice gets its first old value.
  for (std::size_t i = h.writeCount; i-- > 0;) {
    const std::uint8_t* w = writes + i * kWriteSize;
    s.memory[static_cast<std::uint16_t>(w[0] << 8 | w[1])] = w[2];
  }
  s.X = h.X;
  s.Y = h.Y;
  s.PC = h.PC;
  s.SP = h.SP;
  s.A = h.A;
  s.B = h.B;
  s.CCR = h.CCR;
  s.pendingInterrupts = h.marks & (kNmiPending | kIrqPending);
  s.waitingForInput = (h.marks & kWaitingMark) != 0;
  s.halted = (h.marks & kHaltedMark) != 0;
  s.displayDirty = (h.marks & kDisplayDirtyMark) != 0;
  s.cpuModel = (h.marks & kM6811Mark) != 0 ? CpuModel::M6811 : CpuModel::M6800;
  s.cycles -= h.cycleDelta;

  Chunk& chunk = chunks_.back();
  const std::size_t size = h.writeCount * kWriteSize + sizeof(Header);
  chunk.bytes.resize(chunk.bytes.size() - size);
  --chunk.steps;
  --steps_;
  if (chunk.steps == 0) chunks_.pop_back();
  return true;
}

ChangeSet History::lastChange(const MachineState& s) const {
  ChangeSet change;
  Header h{};
  const std::uint8_t* writes = nullptr;
  if (!lastRecord(h, writes)) return change;
  if ((s.A & 0xFF) != h.A) change.registers |= bit(Register::A) | bit(Register::D);
  if ((s.B & 0xFF) != h.B) change.registers |= bit(Register::B) | bit(Register::D);
  if (s.X != h.X) change.registers |= bit(Register::X);
  if (s.Y != h.Y) change.registers |= bit(Register::Y);
  if (s.SP != h.SP) change.registers |= bit(Register::SP);
  if (s.PC != h.PC) change.registers |= bit(Register::PC);
  if ((s.CCR & 0xFF) != h.CCR) change.registers |= bit(Register::CCR);
  change.flags = static_cast<std::uint8_t>((s.CCR ^ h.CCR) & 0xFF);
  for (std::size_t i = 0; i < h.writeCount; ++i) {
    const std::uint8_t* w = writes + i * kWriteSize;
    const auto address = static_cast<std::uint16_t>(w[0] << 8 | w[1]);
    bool seen = false;
    for (std::size_t j = 0; j < i && !seen; ++j) {
      const std::uint8_t* earlier = writes + j * kWriteSize;
      seen = earlier[0] == w[0] && earlier[1] == w[1];
    }
    if (!seen && s.memory[address] != w[2]) change.bytes.push_back(address);
  }
  return change;
}

void History::clear() {
  chunks_.clear();
  steps_ = 0;
  writes_.clear();
}

}  // namespace tavrin
