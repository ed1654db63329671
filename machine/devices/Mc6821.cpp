#include "machine/devices/Mc6821.h"

#include "machine/devices/StateBytes.h"

namespace tavrin {

namespace {

constexpr std::uint8_t kSelectData = 0x04;  // CRx b2
constexpr std::uint8_t kC2Modes = 0x38;     // CRx b5..b3

constexpr DeviceRegister kRegisters[] = {
    {0, "port A"},
    {1, "control A"},
    {2, "port B"},
    {3, "control B"},
};

bool strobeMode(std::uint8_t control) { return (control & 0x30) == 0x20; }

}  // namespace

bool Mc6821::c2Level(const Side& s, std::uint64_t cycle) {
  if (c2Input(s)) return s.c2In;
  if ((s.control & 0x10) != 0) return (s.control & 0x08) != 0;  // set by b3
  if ((s.control & 0x08) != 0) return !(s.c2Low && cycle <= s.c2PulseEnd);  // one-cycle pulse
  return !s.c2Low;  // low until the next active C1 edge
}

bool Mc6821::request(const Side& s) {
  return (s.irq1 && (s.control & 0x01) != 0) || (s.irq2 && (s.control & 0x08) != 0 && c2Input(s));
}

void Mc6821::strobe(Side& s, std::uint64_t cycle) {
  if (!strobeMode(s.control)) return;
  s.c2Low = true;
  s.c2PulseEnd = cycle + 1;
}

void Mc6821::writeControl(Side& s, std::uint8_t value) {
  const bool modeChanged = ((s.control ^ value) & kC2Modes) != 0;
  s.control = value & 0x3F;  // b7 and b6 are read-only
  if (!c2Input(s)) s.irq2 = false;
  if (modeChanged) s.c2Low = false;  // a strobe output starts high
}

std::uint8_t Mc6821::value(int offset) const {
  const Side& s = offset < 2 ? a_ : b_;
  if ((offset & 1) != 0) {
    return static_cast<std::uint8_t>(s.irq1 << 7 | s.irq2 << 6 | s.control);
  }
  return (s.control & kSelectData) != 0 ? pins(s) : s.ddr;
}

std::uint8_t Mc6821::read(std::uint16_t offset, std::uint64_t cycle) {
  const int reg = offset & 3;
  const std::uint8_t v = value(reg);
  Side& s = reg < 2 ? a_ : b_;
  if ((reg & 1) == 0 && (s.control & kSelectData) != 0) {
    s.irq1 = false;
    s.irq2 = false;
    if (reg == 0) strobe(s, cycle);  // CA2 strobes on a read of ORA
  }
  return v;
}

void Mc6821::write(std::uint16_t offset, std::uint8_t value, std::uint64_t cycle) {
  const int reg = offset & 3;
  Side& s = reg < 2 ? a_ : b_;
  if ((reg & 1) != 0) {
    writeControl(s, value);
  } else if ((s.control & kSelectData) == 0) {
    s.ddr = value;
  } else {
    s.data = value;
    if (reg == 2) strobe(s, cycle);  // CB2 strobes on a write of ORB
  }
}

std::uint8_t Mc6821::peek(std::uint16_t offset, std::uint64_t /*cycle*/) const { return value(offset & 3); }

bool Mc6821::irq(std::uint64_t /*cycle*/) const { return request(a_) || request(b_); }

bool Mc6821::canInterrupt() const {
  const auto enabled = [](const Side& s) { return (s.control & 0x01) != 0 || ((s.control & 0x08) != 0 && c2Input(s)); };
  return enabled(a_) || enabled(b_);
}

PortView Mc6821::port(int index, std::uint64_t cycle) const {
  const Side& s = index == 0 ? a_ : b_;
  PortView v;
  v.name.push_back(index == 0 ? 'A' : 'B');
  v.outputs = s.ddr;
  v.levels = pins(s);
  v.switches = s.switches;
  v.controlInputs = static_cast<std::uint8_t>(1 | (c2Input(s) ? 2 : 0));
  v.controlLevels = static_cast<std::uint8_t>((s.c1In ? 1 : 0) | (c2Level(s, cycle) ? 2 : 0));
  return v;
}

void Mc6821::setPortInputs(int index, std::uint8_t switches, std::uint8_t control, std::uint64_t /*cycle*/) {
  if (index != 0 && index != 1) return;
  Side& s = index == 0 ? a_ : b_;
  s.switches = switches;
  const bool c1 = (control & 1) != 0;
  if (c1 != s.c1In && c1 == ((s.control & 0x02) != 0)) {
    s.irq1 = true;
    if ((s.control & kC2Modes) == 0x20) s.c2Low = false;  // the handshake's restore
  }
  s.c1In = c1;
  const bool c2 = (control & 2) != 0;
  if (c2Input(s) && c2 != s.c2In && c2 == ((s.control & 0x10) != 0)) s.irq2 = true;
  s.c2In = c2;
}

void Mc6821::reset() {
  for (Side* s : {&a_, &b_}) {
    const std::uint8_t switches = s->switches;
    const bool c1 = s->c1In;
    const bool c2 = s->c2In;
    *s = Side{};
    s->switches = switches;
    s->c1In = c1;
    s->c2In = c2;
  }
}

void Mc6821::save(std::vector<std::uint8_t>& out) const {
  for (const Side* s : {&a_, &b_}) {
    state::put8(out, s->data);
    state::put8(out, s->ddr);
    state::put8(out, s->control);
    state::put8(out, s->switches);
    state::put8(out, static_cast<std::uint8_t>(s->irq1 | s->irq2 << 1 | s->c1In << 2 | s->c2In << 3 | s->c2Low << 4));
    state::put64(out, s->c2PulseEnd);
  }
}

void Mc6821::restore(std::span<const std::uint8_t>& in) {
  for (Side* s : {&a_, &b_}) {
    s->data = state::get8(in);
    s->ddr = state::get8(in);
    s->control = state::get8(in) & 0x3F;
    s->switches = state::get8(in);
    const std::uint8_t flags = state::get8(in);
    s->irq1 = (flags & 1) != 0;
    s->irq2 = (flags & 2) != 0;
    s->c1In = (flags & 4) != 0;
    s->c2In = (flags & 8) != 0;
    s->c2Low = (flags & 16) != 0;
    s->c2PulseEnd = state::get64(in);
  }
}

std::span<const DeviceRegister> Mc6821::registers() const { return kRegisters; }

}  // namespace tavrin
