#include "machine/devices/Mc6850.h"

#include <algorithm>
#include <array>

#include "machine/devices/StateBytes.h"

namespace tavrin {

namespace {

// Bits of a frame (start, data, parity, stop) for each word select, CR4:2.
constexpr std::array<std::uint64_t, 8> kFrameBits{
    11,  // 7E2
    11,  // 7O2
    10,  // 7E1
    10,  // 7O1
    11,  // 8N2
    10,  // 8N1
    11,  // 8E1
    11,  // 8O1
};
// The clock divide ratio for CR1:0 (11, master reset, never times a character).
constexpr std::array<std::uint64_t, 4> kDivide{1, 16, 64, 16};

constexpr DeviceRegister kRegisters[] = {
    {0, "status"},
    {1, "data"},
};

}  // namespace

Mc6850::Mc6850(std::uint64_t clockHz, std::uint64_t eClockHz)
    : clockHz_(clockHz == 0 ? 1 : clockHz), eClockHz_(eClockHz == 0 ? 1 : eClockHz) {}

std::uint64_t Mc6850::characterCycles() const {
  const std::uint64_t ticks = kFrameBits[(control_ >> 2) & 7] * kDivide[control_ & 3] * eClockHz_;
  return std::max<std::uint64_t>(1, (ticks + clockHz_ - 1) / clockHz_);
}

bool Mc6850::nextArrived(std::uint64_t cycle) const {
  if (held_ || !line_.hasInput()) return false;
  return line_.immediate() || std::max(line_.nextTypedAt(), rxFreeAt_) <= cycle;
}

bool Mc6850::rdrfAt(std::uint64_t cycle) const { return rdrFull_ || nextArrived(cycle); }

bool Mc6850::tdreAt(std::uint64_t cycle) const { return !tdrFull_ || shiftEnd_ <= cycle; }

std::uint8_t Mc6850::statusAt(std::uint64_t cycle) const {
  std::uint8_t s = 0;
  if (rdrfAt(cycle)) s |= acia::RDRF;
  if (tdreAt(cycle)) s |= acia::TDRE;
  if (overrunShown_) s |= acia::OVRN;
  if (irq(cycle)) s |= acia::IRQ;
  return s;
}

void Mc6850::catchUp(std::uint64_t cycle) {
  if (held_) return;
  if (tdrFull_ && shiftEnd_ <= cycle) {
    // The waiting byte went into the shifter as the one before it left.
    tdrFull_ = false;
    shiftEnd_ += characterCycles();
  }
  if (line_.immediate()) {
    if (!rdrFull_ && line_.hasInput()) {
      rdr_ = word(line_.nextByte());
      line_.take();
      rdrFull_ = true;
    }
    return;
  }
  while (line_.hasInput()) {
    const std::uint64_t arrival = std::max(line_.nextTypedAt(), rxFreeAt_);
    if (arrival > cycle) break;
    const std::uint8_t byte = word(line_.nextByte());
    line_.take();
    rxFreeAt_ = arrival + characterCycles();
    if (rdrFull_) {
      overrunPending_ = true;  // the byte is lost; the register keeps the one before
    } else {
      rdr_ = byte;
      rdrFull_ = true;
    }
  }
}

std::uint8_t Mc6850::read(std::uint16_t offset, std::uint64_t cycle) {
  catchUp(cycle);
  if ((offset & 1) != 0) {
    polls_ = 0;
    return readData();
  }
  const std::uint8_t s = statusAt(cycle);
  // A poll while the transmitter is busy waits for it, not for input.
  if ((s & acia::RDRF) != 0 || (s & acia::TDRE) == 0) {
    polls_ = 0;
  } else if (polls_ < acia::kStarvedPolls) {
    ++polls_;
  }
  return s;
}

std::uint8_t Mc6850::readData() {
  const std::uint8_t value = rdr_;
  if (!rdrFull_) return value;
  if (overrunPending_ && !overrunShown_) {
    // The character before the lost one has been read: the overrun shows now, and RDRF
    // stays set until the next read resets it.
    overrunShown_ = true;
    overrunPending_ = false;
  } else {
    rdrFull_ = false;
    overrunShown_ = false;
    overrunPending_ = false;
  }
  return value;
}

void Mc6850::write(std::uint16_t offset, std::uint8_t value, std::uint64_t cycle) {
  catchUp(cycle);
  polls_ = 0;
  if ((offset & 1) != 0) {
    transmit(value, cycle);
  } else {
    writeControl(value, cycle);
  }
}

void Mc6850::writeControl(std::uint8_t value, std::uint64_t cycle) {
  control_ = value;
  if ((value & 3) == 3) {
    // Master reset: status, transmitter and receiver cleared; held until the next write.
    held_ = true;
    resetDone_ = true;
    rdrFull_ = false;
    overrunPending_ = false;
    overrunShown_ = false;
    tdrFull_ = false;
    shiftEnd_ = 0;
    return;
  }
  if (held_ && resetDone_) {
    held_ = false;
    rxFreeAt_ = std::max(rxFreeAt_, cycle);
  }
}

void Mc6850::transmit(std::uint8_t value, std::uint64_t cycle) {
  if (held_) return;  // a transmitter in reset sends nothing
  if (shiftEnd_ <= cycle) {
    shiftEnd_ = cycle + characterCycles();
  } else {
    // The shifter is busy: the byte waits in the data register. A byte written over one
    // already waiting is sent too (the line keeps everything written, in order), where the
    // chip would lose the first.
    tdrFull_ = true;
  }
  line_.send(word(value));
}

std::uint8_t Mc6850::peek(std::uint16_t offset, std::uint64_t cycle) const {
  if ((offset & 1) == 0) return statusAt(cycle);
  if (!rdrFull_ && nextArrived(cycle)) return word(line_.nextByte());
  return rdr_;
}

bool Mc6850::irq(std::uint64_t cycle) const {
  if (held_) return false;
  return (rxInterruptOn() && (rdrfAt(cycle) || overrunShown_)) || (txInterruptOn() && tdreAt(cycle));
}

std::uint64_t Mc6850::nextEvent(std::uint64_t cycle) const {
  if (held_) return kNever;
  std::uint64_t next = kNever;
  if (txInterruptOn() && tdrFull_ && shiftEnd_ > cycle) next = shiftEnd_;
  if (rxInterruptOn() && !rdrfAt(cycle) && !line_.immediate() && line_.hasInput()) {
    next = std::min(next, std::max(line_.nextTypedAt(), rxFreeAt_));
  }
  return next;
}

// A receive interrupt can still come while a byte waits or more may be typed.
bool Mc6850::canInterrupt() const {
  const bool mayReceive = rdrFull_ || line_.hasInput() || !line_.inputEnded();
  return !held_ && ((rxInterruptOn() && mayReceive) || txInterruptOn());
}

bool Mc6850::starved() const {
  return line_.inputEnded() && !line_.hasInput() && !rdrFull_ && polls_ >= acia::kStarvedPolls;
}

void Mc6850::reset() {
  control_ = 0;
  rdr_ = 0;
  held_ = true;
  resetDone_ = false;
  rdrFull_ = false;
  overrunPending_ = false;
  overrunShown_ = false;
  tdrFull_ = false;
  shiftEnd_ = 0;
  rxFreeAt_ = 0;
  polls_ = 0;
}

void Mc6850::save(std::vector<std::uint8_t>& out) const {
  state::put8(out, control_);
  state::put8(out, rdr_);
  const std::uint8_t flags = static_cast<std::uint8_t>(held_ | resetDone_ << 1 | rdrFull_ << 2 |
                                                       overrunPending_ << 3 | overrunShown_ << 4 |
                                                       tdrFull_ << 5);
  state::put8(out, flags);
  state::put64(out, shiftEnd_);
  state::put64(out, rxFreeAt_);
  const SerialLine::Mark m = line_.mark();
  state::put64(out, m.sent);
  state::put64(out, m.typed);
  state::put64(out, m.taken);
}

void Mc6850::restore(std::span<const std::uint8_t>& in) {
  control_ = state::get8(in);
  rdr_ = state::get8(in);
  const std::uint8_t flags = state::get8(in);
  held_ = (flags & 1) != 0;
  resetDone_ = (flags & 2) != 0;
  rdrFull_ = (flags & 4) != 0;
  overrunPending_ = (flags & 8) != 0;
  overrunShown_ = (flags & 16) != 0;
  tdrFull_ = (flags & 32) != 0;
  shiftEnd_ = state::get64(in);
  rxFreeAt_ = state::get64(in);
  polls_ = 0;  // the count of a wait, not the chip's: a step back starts it again
  SerialLine::Mark m;
  m.sent = state::get64(in);
  m.typed = state::get64(in);
  m.taken = state::get64(in);
  line_.rewind(m);
}

std::span<const DeviceRegister> Mc6850::registers() const { return kRegisters; }

}  // namespace tavrin
