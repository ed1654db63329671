#include "emulator/History.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#include "emulator/Registers.h"

namespace tavrin {

namespace {

std::uint8_t marksOf(const MachineState& s) {
  return History::marks(s.pendingInterrupts, s.waitingForInput, s.halted, s.displayDirty, s.cpuModel);
}

constexpr std::uint16_t bit(Register reg) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(reg)); }

std::uint16_t addressOf(const std::uint8_t* write) { return static_cast<std::uint16_t>(write[0] << 8 | write[1]); }

}  // namespace

History::History(std::size_t budgetBytes) : budget_(std::max(budgetBytes, kChunkSize)) { writes_.reserve(64); }

// --- records from outside the CPU ----------------------------------------------------------

void History::begin(const MachineState& s) {
  pending_ = Before{s.X, s.Y, s.PC, s.SP, static_cast<std::uint8_t>(s.A), static_cast<std::uint8_t>(s.B),
                    static_cast<std::uint8_t>(s.CCR), marksOf(s)};
  cyclesBefore_ = s.cycles;
  writes_.clear();
}

void History::writeBefore(std::uint8_t* at, const Before& b) {
  const std::uint64_t registers = registerWord(b.X, b.Y, b.PC, b.SP);
  const std::uint32_t marks = markWord(b.A, b.B, b.CCR, b.marks);
  std::memcpy(at, &registers, sizeof registers);
  std::memcpy(at + sizeof registers, &marks, sizeof marks);
}

void History::end(const MachineState& s) {
  // The callers keep every step below kMaxWrites bytes.
  const std::size_t length = kBeforeBytes + writes_.size() * kWriteSize;
  const std::uint32_t after = afterWord(static_cast<unsigned>(s.cycles - cyclesBefore_), static_cast<unsigned>(length));
  const std::size_t size = length + kAfterBytes;
  std::uint8_t* out = room(size).begin;
  writeBefore(out, pending_);
  out += kBeforeBytes;
  for (const Write& w : writes_) {
    out[0] = static_cast<std::uint8_t>(w.address >> 8);
    out[1] = static_cast<std::uint8_t>(w.address);
    out[2] = w.old;
    out += kWriteSize;
  }
  std::memcpy(out, &after, sizeof after);
  appended(out + kAfterBytes, 1);
  writes_.clear();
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

// --- chunks --------------------------------------------------------------------------------

History::Room History::room(std::size_t atLeast) {
  if (chunks_.empty() || kChunkSize - chunks_.back().used < atLeast) newChunk();
  Chunk& chunk = chunks_.back();
  return {chunk.bytes.get() + chunk.used, chunk.bytes.get() + kChunkSize};
}

void History::appended(const std::uint8_t* end, std::uint64_t records) {
  if (records == 0) return;
  Chunk& chunk = chunks_.back();
  chunk.used = static_cast<std::size_t>(end - chunk.bytes.get());
  chunk.steps += records;
  steps_ += records;
}

void History::newChunk() {
  Chunk chunk;
  chunk.bytes = spare_ != nullptr ? std::move(spare_) : std::make_unique_for_overwrite<std::uint8_t[]>(kChunkSize);
  chunks_.push_back(std::move(chunk));
  while (chunks_.size() * kChunkSize > budget_ && chunks_.size() > 1) dropOldest();
}

void History::dropOldest() {
  steps_ -= chunks_.front().steps;
  spare_ = std::move(chunks_.front().bytes);
  chunks_.pop_front();
}

// --- reading back --------------------------------------------------------------------------

bool History::lastRecord(Record& record) const {
  if (chunks_.empty() || chunks_.back().steps == 0) return false;
  const Chunk& chunk = chunks_.back();
  const std::uint8_t* end = chunk.bytes.get() + chunk.used;
  std::uint32_t after = 0;
  std::memcpy(&after, end - kAfterBytes, kAfterBytes);
  const std::size_t length = after >> 16;
  record.cycles = static_cast<std::uint16_t>(after);
  record.count = (length - kBeforeBytes) / kWriteSize;
  record.size = length + kAfterBytes;
  record.writes = end - kAfterBytes - length + kBeforeBytes;
  std::uint64_t registers = 0;
  std::uint32_t marks = 0;
  std::memcpy(&registers, record.writes - kBeforeBytes, sizeof registers);
  std::memcpy(&marks, record.writes - kBeforeBytes + sizeof registers, sizeof marks);
  auto field = [](std::uint64_t word, unsigned shift, unsigned mask) { return static_cast<unsigned>(word >> shift) & mask; };
  record.before = {static_cast<std::uint16_t>(field(registers, 0, 0xFFFF)),
                   static_cast<std::uint16_t>(field(registers, 16, 0xFFFF)),
                   static_cast<std::uint16_t>(field(registers, 32, 0xFFFF)),
                   static_cast<std::uint16_t>(field(registers, 48, 0xFFFF)),
                   static_cast<std::uint8_t>(field(marks, 0, 0xFF)),
                   static_cast<std::uint8_t>(field(marks, 8, 0xFF)),
                   static_cast<std::uint8_t>(field(marks, 16, 0xFF)),
                   static_cast<std::uint8_t>(field(marks, 24, 0xFF))};
  return true;
}

bool History::undo(MachineState& s) {
  Record r{};
  if (!lastRecord(r)) return false;
  // The bytes in reverse order of writing, so a byte written twice gets its first old value.
  for (std::size_t i = r.count; i-- > 0;) {
    const std::uint8_t* w = r.writes + i * kWriteSize;
    s.memory[addressOf(w)] = w[2];
  }
  const Before& h = r.before;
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
  s.cycles -= r.cycles;

  Chunk& chunk = chunks_.back();
  chunk.used -= r.size;
  --chunk.steps;
  --steps_;
  if (chunk.steps == 0) {
    spare_ = std::move(chunk.bytes);
    chunks_.pop_back();
  }
  return true;
}

ChangeSet History::lastChange(const MachineState& s) const {
  ChangeSet change;
  Record r{};
  if (!lastRecord(r)) return change;
  const Before& h = r.before;
  if ((s.A & 0xFF) != h.A) change.registers |= bit(Register::A) | bit(Register::D);
  if ((s.B & 0xFF) != h.B) change.registers |= bit(Register::B) | bit(Register::D);
  if (s.X != h.X) change.registers |= bit(Register::X);
  if (s.Y != h.Y) change.registers |= bit(Register::Y);
  if (s.SP != h.SP) change.registers |= bit(Register::SP);
  if (s.PC != h.PC) change.registers |= bit(Register::PC);
  if ((s.CCR & 0xFF) != h.CCR) change.registers |= bit(Register::CCR);
  change.flags = static_cast<std::uint8_t>((s.CCR ^ h.CCR) & 0xFF);
  // A byte written twice counts once, with the old value of its first write.
  std::bitset<0x10000> seen;
  for (std::size_t i = 0; i < r.count; ++i) {
    const std::uint8_t* w = r.writes + i * kWriteSize;
    const std::uint16_t address = addressOf(w);
    if (seen.test(address)) continue;
    seen.set(address);
    if (s.memory[address] != w[2]) change.bytes.push_back(address);
  }
  return change;
}

void History::clear() {
  if (!chunks_.empty()) spare_ = std::move(chunks_.back().bytes);
  chunks_.clear();
  steps_ = 0;
  writes_.clear();
}

}  // namespace tavrin
