#pragma once

// The MC6821 PIA: two 8-bit parallel ports, A and B, each with two control lines.
//
//   offset (RS1:RS0)  00 ORA or DDRA  01 CRA  10 ORB or DDRB  11 CRB
//
// Control register (CRA, CRB alike; "C1", "C2" are CA1/CA2 or CB1/CB2):
//   b0  C1 interrupt enable            b1  C1 active edge: 0 falling, 1 rising
//   b2  0: offset 0/2 is the DDR, 1: the data register
//   b5 = 0, C2 an input:  b3 C2 interrupt enable, b4 C2 active edge (0 falling, 1 rising)
//   b5 = 1, b4 = 0, C2 a strobe output: it goes low after a read of ORA (CA2) or a write
//           of ORB (CB2); with b3 = 0 it goes back high on the next active C1 edge, with
//           b3 = 1 after one E cycle
//   b5 = 1, b4 = 1, C2 an output at the level of b3
//   b6  IRQx2: an active C2 edge (C2 input only)   b7  IRQx1: an active C1 edge
// b6 and b7 are read-only, set on the active edge whether or not the interrupt is enabled,
// and cleared by reading the port's data register. IRQx = IRQx1 b0 + IRQx2 b3 (C2 input);
// the two request lines are wired together as the device's one line.
//
// A DDR bit of 1 makes the pin an output. A read of port A gives the pins: ORA's bits on
// the outputs, the switches on the inputs (an open input reads 1). A read of port B gives
// ORB's bits on the outputs and the switches on the inputs. A reset clears every register;
// the switches and the control-line inputs, being outside the chip, keep their levels
// (high until a switch changes them).

#include <cstdint>

#include "machine/Device.h"

namespace tavrin {

class Mc6821 : public Device {
 public:
  [[nodiscard]] std::uint16_t size() const override { return 4; }
  std::uint8_t read(std::uint16_t offset, std::uint64_t cycle) override;
  void write(std::uint16_t offset, std::uint8_t value, std::uint64_t cycle) override;
  [[nodiscard]] std::uint8_t peek(std::uint16_t offset, std::uint64_t cycle) const override;

  [[nodiscard]] bool irq(std::uint64_t cycle) const override;
  [[nodiscard]] bool canInterrupt() const override;

  void reset() override;
  void save(std::vector<std::uint8_t>& out) const override;
  void restore(std::span<const std::uint8_t>& in) override;

  [[nodiscard]] std::span<const DeviceRegister> registers() const override;
  [[nodiscard]] int portCount() const override { return 2; }
  [[nodiscard]] PortView port(int index, std::uint64_t cycle) const override;
  void setPortInputs(int index, std::uint8_t switches, std::uint8_t control, std::uint64_t cycle) override;

 private:
  struct Side {
    std::uint8_t data = 0;     // ORx
    std::uint8_t ddr = 0;      // DDRx
    std::uint8_t control = 0;  // CRx b5..b0
    bool irq1 = false;         // CRx b7
    bool irq2 = false;         // CRx b6
    std::uint8_t switches = 0xFF;
    bool c1In = true;          // the C1 input's level
    bool c2In = true;          // the C2 input's level (when C2 is an input)
    bool c2Low = false;        // a strobe output pulled low, until a C1 edge ...
    std::uint64_t c2PulseEnd = 0;  // ... or, for a one-cycle pulse, until this cycle
  };

  [[nodiscard]] static bool c2Input(const Side& s) { return (s.control & 0x20) == 0; }
  [[nodiscard]] static bool c2Level(const Side& s, std::uint64_t cycle);
  [[nodiscard]] static bool request(const Side& s);
  [[nodiscard]] static std::uint8_t pins(const Side& s) {
    return static_cast<std::uint8_t>((s.data & s.ddr) | (s.switches & ~s.ddr));
  }
  [[nodiscard]] std::uint8_t value(int offset) const;
  static void strobe(Side& s, std::uint64_t cycle);
  static void writeControl(Side& s, std::uint8_t value);

  Side a_;
  Side b_;
};

}  // namespace tavrin
