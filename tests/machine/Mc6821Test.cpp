// The MC6821 PIA through a board's bus, against the data sheet's register table: RS1:RS0
// 00 ORA/DDRA, 01 CRA, 10 ORB/DDRB, 11 CRB; CRx b0 C1 interrupt enable, b1 C1 edge, b2
// DDR/data select, b5:3 C2 mode, b6 IRQx2, b7 IRQx1.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "machine/devices/Mc6821.h"
#include "tests/machine/DeviceBoard.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr std::uint16_t kOra = kPia;
constexpr std::uint16_t kCra = kPia + 1;
constexpr std::uint16_t kOrb = kPia + 2;
constexpr std::uint16_t kCrb = kPia + 3;

std::uint16_t dataOf(int port) { return port == 0 ? kOra : kOrb; }
std::uint16_t controlOf(int port) { return port == 0 ? kCra : kCrb; }
bool c2High(const DeviceBoard& b, int port, std::uint64_t cycle) {
  return (b.bus->device(1).port(port, cycle).controlLevels & 2) != 0;
}

}  // namespace

TEST(Mc6821, RegisterSelectDdrAndPins) {
  DeviceBoard b;
  Device& pia = b.pia();
  EXPECT_EQ(b.read(kCra, 0), 0x00);
  b.write(kOra, 0x0F, 0);  // CRA b2 = 0 after reset: DDRA
  EXPECT_EQ(b.read(kOra, 0), 0x0F);
  b.write(kCra, 0x04, 0);
  b.write(kOra, 0xA5, 0);
  EXPECT_EQ(b.read(kOra, 0), 0xF5) << "outputs from ORA, open inputs read 1";
  pia.setPortInputs(0, 0x3C, 0x03, 1);
  EXPECT_EQ(b.read(kOra, 1), 0x35);
  const PortView a = pia.port(0, 1);
  EXPECT_EQ(a.name, "A");
  EXPECT_EQ(a.outputs, 0x0F);
  EXPECT_EQ(a.levels, 0x35);
  EXPECT_EQ(a.switches, 0x3C);
  EXPECT_EQ(a.controlInputs, 0x03);  // CA1, and CA2 while it is an input

  b.write(0x8F4A, 0xF0, 2);  // DDRB through a mirror
  b.write(kCrb, 0x04, 2);
  b.write(kOrb, 0x5A, 2);
  EXPECT_EQ(b.read(kOrb, 2), 0x5F);
  pia.setPortInputs(1, 0x00, 0x03, 3);
  EXPECT_EQ(b.read(0x804A, 3), 0x50);
  EXPECT_EQ(pia.port(1, 3).name, "B");
  b.write(kCrb, 0x00, 4);
  EXPECT_EQ(b.read(kOrb, 4), 0xF0) << "b2 = 0 selects DDRB again";
}

TEST(Mc6821, FlagBitsAreReadOnly) {
  DeviceBoard b;
  b.write(kCra, 0xFF, 0);
  EXPECT_EQ(b.read(kCra, 0), 0x3F);
  b.write(kCrb, 0xC4, 0);
  EXPECT_EQ(b.read(kCrb, 0), 0x04);
}

// An edge on C1 or C2 (C2 an input) of either port: the flag is set on the active edge
// whether enabled or not, raises IRQ once enabled, and a data read clears it.
class Mc6821Edges : public ::testing::TestWithParam<std::tuple<int, int, bool, bool>> {};

TEST_P(Mc6821Edges, SetTheFlagOnTheActiveEdge) {
  const auto [port, line, risingActive, risingEdge] = GetParam();
  const bool active = risingActive == risingEdge;
  const std::uint8_t edgeBit = line == 1 ? 0x02 : 0x10;
  const std::uint8_t enableBit = line == 1 ? 0x01 : 0x08;
  const std::uint8_t flagBit = line == 1 ? 0x80 : 0x40;
  const std::uint8_t lineBit = line == 1 ? 0x01 : 0x02;
  const std::uint8_t control = 0x04 | (risingActive ? edgeBit : 0);
  DeviceBoard b;
  Device& pia = b.pia();
  b.write(controlOf(port), control, 0);
  const std::uint8_t before = risingEdge ? 0x03 & ~lineBit : 0x03;
  pia.setPortInputs(port, 0xFF, before, 1);
  b.read(dataOf(port), 2);
  pia.setPortInputs(port, 0xFF, before ^ lineBit, 3);
  EXPECT_EQ(b.read(controlOf(port), 4), control | (active ? flagBit : 0));
  EXPECT_FALSE(pia.irq(4));
  b.write(controlOf(port), control | enableBit, 5);
  EXPECT_EQ(pia.irq(5), active);
  EXPECT_EQ(b.read(controlOf(port), 5) & flagBit, active ? flagBit : 0) << "kept across a control write";
  b.write(controlOf(port), (control | enableBit) & ~0x04, 6);
  b.read(dataOf(port), 6);  // DDR selected: no data read
  EXPECT_EQ(pia.irq(6), active);
  b.write(controlOf(port), control | enableBit, 7);
  b.read(dataOf(port), 7);
  EXPECT_EQ(b.read(controlOf(port), 7), control | enableBit);
  EXPECT_FALSE(pia.irq(7));
}

INSTANTIATE_TEST_SUITE_P(PortLineEdge, Mc6821Edges,
                         ::testing::Combine(::testing::Values(0, 1),  // port A, B
                                            ::testing::Values(1, 2),  // C1, C2
                                            ::testing::Bool(),        // the active edge is rising
                                            ::testing::Bool()));      // the edge is rising

TEST(Mc6821, Ca2ReadStrobeRestoredByCa1) {
  DeviceBoard b;
  Device& pia = b.pia();
  b.write(kCra, 0x24, 0);  // CA2 strobe, restored by a falling CA1
  EXPECT_EQ(pia.port(0, 0).controlInputs, 0x01);
  EXPECT_TRUE(c2High(b, 0, 0));
  b.write(kOra, 0x12, 1);
  EXPECT_TRUE(c2High(b, 0, 2)) << "a write of ORA does not strobe";
  b.read(kOra, 10);
  EXPECT_FALSE(c2High(b, 0, 11));
  EXPECT_FALSE(c2High(b, 0, 500));
  pia.setPortInputs(0, 0xFF, 0x02, 600);  // CA1 falls
  EXPECT_TRUE(c2High(b, 0, 600));
  EXPECT_EQ(b.read(kCra, 600), 0xA4);
}

TEST(Mc6821, Ca2PulseLastsOneCycle) {
  DeviceBoard b;
  b.write(kCra, 0x2C, 0);
  b.read(kOra, 10);
  EXPECT_FALSE(c2High(b, 0, 11));
  EXPECT_TRUE(c2High(b, 0, 12));
}

TEST(Mc6821, Cb2WriteStrobe) {
  DeviceBoard b;
  Device& pia = b.pia();
  b.write(kCrb, 0x26, 0);  // CB2 strobe, restored by a rising CB1
  b.read(kOrb, 1);
  EXPECT_TRUE(c2High(b, 1, 2)) << "a read of ORB does not strobe";
  b.write(kOrb, 0x34, 10);
  EXPECT_FALSE(c2High(b, 1, 11));
  pia.setPortInputs(1, 0xFF, 0x02, 20);  // CB1 falls: not the active edge
  EXPECT_FALSE(c2High(b, 1, 20));
  pia.setPortInputs(1, 0xFF, 0x03, 30);  // CB1 rises
  EXPECT_TRUE(c2High(b, 1, 30));
  b.write(kCrb, 0x2E, 40);  // one-cycle pulse
  b.write(kOrb, 0x35, 50);
  EXPECT_FALSE(c2High(b, 1, 51));
  EXPECT_TRUE(c2High(b, 1, 52));
}

TEST(Mc6821, C2SetByB3AndDeafToEdgesAsAnOutput) {
  DeviceBoard b;
  Device& pia = b.pia();
  b.write(kCra, 0x04, 0);  // CA2 input, falling edge
  pia.setPortInputs(0, 0xFF, 0x01, 1);
  EXPECT_EQ(b.read(kCra, 1), 0x44);
  b.write(kCra, 0x34, 2);  // CA2 output, low: IRQA2 is cleared
  EXPECT_EQ(b.read(kCra, 2), 0x34);
  EXPECT_FALSE(c2High(b, 0, 2));
  b.write(kCra, 0x3C, 3);
  EXPECT_TRUE(c2High(b, 0, 3));
  pia.setPortInputs(0, 0xFF, 0x03, 4);
  pia.setPortInputs(0, 0xFF, 0x01, 5);
  EXPECT_EQ(b.read(kCra, 6), 0x3C);
  EXPECT_FALSE(pia.irq(6));
  EXPECT_FALSE(pia.canInterrupt()) << "b3 enables no interrupt while CA2 is an output";
}

TEST(Mc6821, BothPortsDriveTheOneRequestLine) {
  DeviceBoard b;
  Device& pia = b.pia();
  EXPECT_FALSE(pia.canInterrupt());
  b.write(kCra, 0x05, 0);  // CA1 falling, enabled
  b.write(kCrb, 0x0C, 0);  // CB2 input falling, enabled
  EXPECT_TRUE(pia.canInterrupt());
  pia.setPortInputs(0, 0xFF, 0x02, 1);
  EXPECT_TRUE(pia.irq(1));
  EXPECT_TRUE(b.bus->irq(1));
  b.read(kOra, 2);
  EXPECT_FALSE(pia.irq(2));
  pia.setPortInputs(1, 0xFF, 0x01, 3);
  EXPECT_TRUE(pia.irq(3));
  EXPECT_EQ(b.read(kCrb, 3), 0x4C);
  b.read(kOrb, 4);
  EXPECT_FALSE(pia.irq(4));
  EXPECT_EQ(pia.nextEvent(4), kNever);
}

TEST(Mc6821, ResetClearsEveryRegister) {
  DeviceBoard b;
  b.write(kOra, 0xFF, 0);
  b.write(kCra, 0x3F, 0);
  b.write(kOra, 0x55, 0);
  b.write(kOrb, 0xFF, 0);
  b.write(kCrb, 0x07, 0);
  b.pia().setPortInputs(1, 0xFF, 0x02, 1);  // IRQB1
  b.bus->reset();
  for (std::uint16_t r = 0; r < 4; ++r) EXPECT_EQ(b.read(static_cast<std::uint16_t>(kPia + r), 2), 0x00) << r;
  b.write(kCra, 0x04, 3);
  EXPECT_EQ(b.read(kOra, 3), 0xFF) << "DDRA 0: all inputs, open";
}

TEST(Mc6821, SaveRestoreRoundTrip) {
  DeviceBoard b;
  Device& pia = b.pia();
  b.write(kOra, 0xF0, 0);
  b.write(kCra, 0x25, 0);
  b.write(kOra, 0x90, 0);
  b.write(kCrb, 0x0E, 0);
  pia.setPortInputs(0, 0x0A, 0x02, 1);
  b.read(kOra, 2);  // CA2 strobed low
  pia.setPortInputs(1, 0x5A, 0x03, 3);
  pia.setPortInputs(1, 0x5A, 0x01, 4);
  std::vector<std::uint8_t> saved;
  pia.save(saved);
  std::vector<std::uint8_t> peeks;
  for (std::uint16_t r = 0; r < 4; ++r) peeks.push_back(pia.peek(r, 5));
  pia.setPortInputs(0, 0xFF, 0x03, 6);
  b.read(kOrb, 6);
  b.write(kCra, 0x00, 6);
  std::span<const std::uint8_t> in(saved);
  pia.restore(in);
  EXPECT_TRUE(in.empty());
  std::vector<std::uint8_t> again;
  pia.save(again);
  EXPECT_EQ(again, saved);
  for (std::uint16_t r = 0; r < 4; ++r) EXPECT_EQ(pia.peek(r, 5), peeks[r]) << r;
  EXPECT_FALSE(c2High(b, 0, 5));
  EXPECT_TRUE(pia.irq(5));
}

TEST(Mc6821, RegisterNames) {
  const DeviceBoard b;
  EXPECT_EQ(b.bus->registerName(0x8008), "pia port A");
  EXPECT_EQ(b.bus->registerName(0x8009), "pia control A");
  EXPECT_EQ(b.bus->registerName(0x8F4A), "pia port B");
  EXPECT_EQ(b.bus->registerName(0x804B), "pia control B");
}
