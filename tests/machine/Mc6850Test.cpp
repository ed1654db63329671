// The MC6850 ACIA through a board's bus, against the data sheet's register table: status
// b0 RDRF, b1 TDRE, b5 OVRN, b7 IRQ; control CR1:0 divide, CR4:2 word, CR6:5 transmit
// control, CR7 receive interrupt enable.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/devices/DeviceKinds.h"
#include "machine/devices/Mc6850.h"
#include "tests/machine/DeviceBoard.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr std::uint16_t kStatus = kAcia;
constexpr std::uint16_t kData = kAcia + 1;
constexpr std::uint8_t k8N1 = 0x15;  // /16, 8N1, TX int off
// 10 bits x 16 / 153600 Hz = 1041.67 us at 1 MHz: a flag set at the end of the character
// shows from the first whole cycle after that instant.
constexpr std::uint64_t kChar = 1042;

// Master reset, then the control word, at `cycle`.
void ready(DeviceBoard& b, std::uint8_t control, std::uint64_t cycle = 0) {
  b.write(kStatus, 0x03, cycle);
  b.write(kStatus, control, cycle);
}

}  // namespace

TEST(Mc6850, HeldInResetUntilAMasterResetAndAControlWrite) {
  DeviceBoard b;
  b.line().type("x", 0);
  EXPECT_EQ(b.read(kStatus, 0), 0x02);  // as after a master reset: TDRE only
  b.write(kData, 'a', 1);
  b.write(kStatus, k8N1, 2);  // a control write without a master reset first
  b.write(kData, 'b', 3);
  EXPECT_EQ(b.read(kStatus, 4), 0x02);  // nothing received either
  b.write(kStatus, 0x03, 5);
  b.write(kData, 'c', 6);  // still held by the master reset
  EXPECT_EQ(b.line().sent(), "");
  EXPECT_EQ(b.line().waiting(), 1u);
  b.write(kStatus, k8N1, 7);
  b.write(kData, 'd', 8);
  EXPECT_EQ(b.line().sent(), "d");
  EXPECT_EQ(b.read(kStatus, 8), 0x03);  // 'x' arrived when the chip was ready
  EXPECT_EQ(b.read(kData, 9), 'x');
}

// The character time for a word format, divide ratio, clock input and E clock: a byte
// written while the shifter is busy waits with TDRE 0 for exactly that many cycles.
struct CharacterTime {
  std::uint8_t control;
  std::int64_t clockHz;  // 0: the default, 153600
  std::uint64_t eClockHz;
  std::uint64_t cycles;
};

class Mc6850CharacterTime : public ::testing::TestWithParam<CharacterTime> {};

TEST_P(Mc6850CharacterTime, TdreFollowsTheShifter) {
  const CharacterTime& t = GetParam();
  std::vector<std::pair<std::string, std::int64_t>> settings;
  if (t.clockHz != 0) settings.emplace_back("clock", t.clockHz);
  DeviceBoard b(deviceBoard(settings, t.eClockHz));
  ready(b, t.control);
  const std::uint64_t start = 100;
  b.write(kData, 'a', start);
  EXPECT_EQ(b.read(kStatus, start) & acia::TDRE, acia::TDRE) << "the idle shifter takes it at once";
  b.write(kData, 'b', start);
  EXPECT_EQ(b.read(kStatus, start + t.cycles - 1) & acia::TDRE, 0);
  EXPECT_EQ(b.read(kStatus, start + t.cycles) & acia::TDRE, acia::TDRE);
  // 'b' is in the shifter until the end of the second character, without drift.
  b.write(kData, 'c', start + t.cycles);
  EXPECT_EQ(b.read(kStatus, start + 2 * t.cycles - 1) & acia::TDRE, 0);
  EXPECT_EQ(b.read(kStatus, start + 2 * t.cycles) & acia::TDRE, acia::TDRE);
  EXPECT_EQ(b.line().sent(), "abc");
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Mc6850CharacterTime,
    ::testing::Values(CharacterTime{0x15, 0, 1'000'000, 1042},        // /16 8N1: 1041.67 us
                      CharacterTime{0x15, 160'000, 1'000'000, 1000},  // exactly 1 ms: not rounded up
                      CharacterTime{0x16, 0, 1'000'000, 4167},        // /64 8N1: 4166.67 us
                      CharacterTime{0x10, 0, 1'000'000, 72},          // /1 8N2, 11 bits: 71.6 us
                      CharacterTime{0x19, 0, 1'000'000, 1146},        // /16 8E1, 11 bits: 1145.83 us
                      CharacterTime{0x09, 19'200, 2'000'000, 16667},  // /16 7E1 at 1200 baud: 8.33 ms
                      CharacterTime{0x1D, 0, 2'000'000, 2292}));      // /16 8O1: 1145.83 us at 2 MHz

TEST(Mc6850, SevenBitWordsCarryTheLowSevenBits) {
  DeviceBoard b;
  ready(b, 0x09);  // /16 7E1
  b.write(kData, 0xC1, 10);
  EXPECT_EQ(b.line().sent(), "A");
  b.line().type("\xC2", 20);
  EXPECT_EQ(b.read(kData, 30), 0x42);
}

// CR6:5: only 01 enables the transmit interrupt; IRQ then follows TDRE.
struct TxControl {
  std::uint8_t control;
  bool interrupt;
};

class Mc6850TxControl : public ::testing::TestWithParam<TxControl> {};

TEST_P(Mc6850TxControl, IrqFollowsTdreWhenEnabled) {
  const TxControl& t = GetParam();
  DeviceBoard b;
  ready(b, t.control);
  Device& acia = b.acia();
  EXPECT_EQ(acia.canInterrupt(), t.interrupt);
  EXPECT_EQ(b.read(kStatus, 1) & acia::IRQ, t.interrupt ? acia::IRQ : 0);
  b.write(kData, 'a', 100);
  b.write(kData, 'b', 100);  // waits: TDRE 0
  EXPECT_EQ(b.read(kStatus, 101), 0x00);
  EXPECT_FALSE(acia.irq(101));
  EXPECT_EQ(acia.nextEvent(101), t.interrupt ? 100 + kChar : kNever);
  EXPECT_FALSE(acia.irq(100 + kChar - 1));
  EXPECT_EQ(acia.irq(100 + kChar), t.interrupt);
  EXPECT_EQ(b.read(kStatus, 100 + kChar), t.interrupt ? 0x82 : 0x02);
  EXPECT_EQ(acia.nextEvent(100 + kChar), kNever);
}

INSTANTIATE_TEST_SUITE_P(Cr65, Mc6850TxControl,
                         ::testing::Values(TxControl{0x15, false},   // RTS low, TX int off
                                           TxControl{0x35, true},    // RTS low, TX int on
                                           TxControl{0x55, false},   // RTS high, TX int off
                                           TxControl{0x75, false}));  // break, TX int off

TEST(Mc6850, BytesArriveOneCharacterTimeApart) {
  DeviceBoard b;
  ready(b, k8N1);
  b.line().type("AB", 1000);
  EXPECT_EQ(b.read(kStatus, 999), 0x02);
  EXPECT_EQ(b.acia().peek(1, 1000), 'A');
  EXPECT_EQ(b.read(kStatus, 1000), 0x03);
  EXPECT_EQ(b.read(kData, 1001), 'A');  // a data read clears RDRF
  EXPECT_EQ(b.read(kStatus, 1001), 0x02);
  EXPECT_EQ(b.read(kStatus, 1000 + kChar - 1), 0x02);
  EXPECT_EQ(b.read(kStatus, 1000 + kChar), 0x03);
  EXPECT_EQ(b.read(kData, 1000 + kChar), 'B');
  EXPECT_EQ(b.read(kStatus, 1000 + kChar), 0x02);
  EXPECT_FALSE(b.acia().canInterrupt());
}

TEST(Mc6850, ReceiveInterruptAndItsNextEvent) {
  DeviceBoard b;
  ready(b, 0x80 | k8N1);
  Device& acia = b.acia();
  EXPECT_TRUE(acia.canInterrupt());
  EXPECT_EQ(acia.nextEvent(0), kNever);  // nothing typed
  b.line().type("AB", 1000);
  EXPECT_EQ(acia.nextEvent(0), 1000u);
  EXPECT_FALSE(acia.irq(999));
  EXPECT_TRUE(acia.irq(1000));
  EXPECT_EQ(b.read(kStatus, 1000), 0x83);
  EXPECT_EQ(b.read(kData, 1001), 'A');
  EXPECT_FALSE(acia.irq(1001));
  EXPECT_EQ(acia.nextEvent(1001), 1000 + kChar);
}

TEST(Mc6850, OverrunShowsAfterTheCharacterBeforeItIsRead) {
  DeviceBoard b;
  ready(b, 0x80 | k8N1);
  b.line().type("ABC", 10);  // A at 10; B and C arrive while RDRF is set and are lost
  EXPECT_EQ(b.read(kStatus, 5000), 0x83);  // no OVRN yet
  EXPECT_EQ(b.read(kData, 5001), 'A');
  EXPECT_EQ(b.read(kStatus, 5002), 0xA3);  // OVRN, and RDRF stays set until it is reset
  EXPECT_TRUE(b.acia().irq(5002));
  b.read(kData, 5003);  // resets the overrun
  EXPECT_EQ(b.read(kStatus, 5004), 0x02);
  EXPECT_FALSE(b.acia().irq(5004));
  EXPECT_EQ(b.line().waiting(), 0u);
  b.line().type("D", 6000);  // received as usual afterwards
  EXPECT_EQ(b.read(kStatus, 6000), 0x83);
  EXPECT_EQ(b.read(kData, 6001), 'D');
}

TEST(Mc6850, ImmediateLineFillsTheEmptyRegisterWithoutOverrun) {
  DeviceBoard b;
  b.line().setImmediate(true);
  ready(b, k8N1);
  b.line().type("hey", 0);
  EXPECT_EQ(b.read(kStatus, 1'000'000), 0x03);
  std::string got;
  for (std::uint64_t c = 1'000'001; b.read(kStatus, c) & acia::RDRF; c += 2) got += static_cast<char>(b.read(kData, c + 1));
  EXPECT_EQ(got, "hey");
  EXPECT_EQ(b.read(kStatus, 2'000'000), 0x02);
}

TEST(Mc6850, MasterResetClearsTransmitterAndReceiver) {
  DeviceBoard b;
  ready(b, k8N1);
  b.line().type("AB", 0);
  b.write(kData, 'x', 10);
  b.write(kData, 'y', 10);
  EXPECT_EQ(b.read(kStatus, 20), 0x01);  // A waiting, y in the data register
  b.write(kStatus, 0x03, 20);
  EXPECT_EQ(b.read(kStatus, 21), 0x02);
  b.write(kStatus, k8N1, 22);
  b.write(kData, 'z', 23);
  EXPECT_EQ(b.read(kStatus, 23), 0x02);  // the shifter was free: z went straight in
  EXPECT_EQ(b.line().sent(), "xyz");
  EXPECT_EQ(b.read(kStatus, kChar), 0x03);  // B arrives a character after A
  EXPECT_EQ(b.read(kData, kChar), 'B');
}

TEST(Mc6850, StarvedAfterPollingAnEndedInput) {
  DeviceBoard b;
  b.line().setImmediate(true);
  ready(b, k8N1);
  b.line().type("a", 0);
  b.line().endInput();
  std::uint64_t c = 1;
  const auto poll = [&](int times) {
    for (int i = 0; i < times; ++i) b.read(kStatus, c++);
  };
  poll(100);
  EXPECT_FALSE(b.acia().starved()) << "a byte waits";
  b.read(kData, c++);
  poll(acia::kStarvedPolls - 1);
  EXPECT_FALSE(b.acia().starved());
  poll(1);
  EXPECT_TRUE(b.acia().starved());
  b.write(kData, '?', c++);  // any other access starts the count again
  EXPECT_FALSE(b.acia().starved());
  poll(acia::kStarvedPolls);
  EXPECT_TRUE(b.acia().starved());
  b.read(kData, c++);
  EXPECT_FALSE(b.acia().starved());
}

TEST(Mc6850, NotStarvedWhileInputMayComeOrWaits) {
  DeviceBoard b;
  ready(b, k8N1);
  b.line().type("a", 1'000'000);  // typed, not yet arrived
  b.line().endInput();
  for (std::uint64_t c = 1; c < 200; ++c) b.read(kStatus, c);
  EXPECT_FALSE(b.acia().starved());
  DeviceBoard open;
  ready(open, k8N1);
  for (std::uint64_t c = 1; c < 200; ++c) open.read(kStatus, c);
  EXPECT_FALSE(open.acia().starved()) << "the input has not ended";
}

TEST(Mc6850, SteppingBackRestoresRegistersAndRewindsTheLine) {
  DeviceBoard b;
  ready(b, k8N1);
  b.line().type("AB", 0);
  b.write(kData, 'X', 0);
  EXPECT_EQ(b.read(kData, 5), 'A');
  b.bus->note(0, 7);  // the state before step 7's first access
  b.write(kData, 'Y', 10);
  b.write(kData, 'Z', 10);
  EXPECT_EQ(b.read(kData, 2000), 'B');
  EXPECT_EQ(b.line().sent(), "XYZ");
  b.bus->stepBack(7);
  EXPECT_EQ(b.line().sent(), "X");
  EXPECT_EQ(b.line().waiting(), 1u);
  EXPECT_EQ(b.acia().peek(0, 20), 0x02);  // Z is forgotten: TDRE
  EXPECT_EQ(b.acia().peek(0, kChar - 1), 0x02);
  EXPECT_EQ(b.acia().peek(0, kChar), 0x03);  // B arrives again on time
  EXPECT_EQ(b.read(kData, kChar), 'B');
}

TEST(Mc6850, SaveRestoreRoundTrip) {
  DeviceBoard b;
  ready(b, 0xB5);  // both interrupts on
  b.line().type("ABC", 0);
  b.write(kData, 'x', 10);
  b.write(kData, 'y', 10);
  b.read(kStatus, 3000);  // A in, B and C lost
  b.read(kData, 3001);    // OVRN shows
  std::vector<std::uint8_t> saved;
  b.acia().save(saved);
  const std::uint8_t status = b.acia().peek(0, 3002);
  b.read(kData, 3002);
  b.write(kStatus, 0x03, 3003);
  std::span<const std::uint8_t> in(saved);
  b.acia().restore(in);
  EXPECT_TRUE(in.empty());
  std::vector<std::uint8_t> again;
  b.acia().save(again);
  EXPECT_EQ(again, saved);
  EXPECT_EQ(b.acia().peek(0, 3002), status);
  EXPECT_EQ(status, 0xA3);
}

TEST(Mc6850, MirrorsAndRegisterNames) {
  DeviceBoard b;
  b.write(0x8FC4, 0x03, 0);  // the last mirror of the control register
  b.write(0x8FC4, k8N1, 0);
  b.write(0x8045, 'm', 1);
  EXPECT_EQ(b.line().sent(), "m");
  EXPECT_EQ(b.bus->registerName(0x8004), "console status");
  EXPECT_EQ(b.bus->registerName(0x8005), "console data");
  EXPECT_EQ(b.bus->registerName(0x8044), "console status");
  EXPECT_EQ(b.bus->registerName(0x8FC5), "console data");
  EXPECT_FALSE(b.bus->registerName(0x8006).has_value());
  EXPECT_EQ(b.bus->region(0x8006), Region::Unmapped);
}

struct BadSetting {
  const char* kind;
  const char* name;
  const char* key;
  std::int64_t value;
  const char* error;  // "" when the setting is fine
};

class DeviceSettings : public ::testing::TestWithParam<BadSetting> {};

TEST_P(DeviceSettings, AreChecked) {
  const BadSetting& t = GetParam();
  BoardDevice entry;
  entry.kind = t.kind;
  entry.name = t.name;
  entry.settings.emplace_back(t.key, t.value);
  std::string error;
  const auto device = makeDevice(entry, 1'000'000, error);
  EXPECT_EQ(error, t.error);
  EXPECT_EQ(device == nullptr, *t.error != '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DeviceSettings,
    ::testing::Values(BadSetting{"mc6850", "console", "clock", 1, ""},
                      BadSetting{"mc6850", "console", "clock", 10'000'000, ""},
                      BadSetting{"mc6850", "console", "clock", 0, "console: clock must be 1 to 10000000 Hz"},
                      BadSetting{"mc6850", "aux", "clock", 10'000'001, "aux: clock must be 1 to 10000000 Hz"},
                      BadSetting{"mc6850", "console", "clock", -9600, "console: clock must be 1 to 10000000 Hz"},
                      BadSetting{"mc6850", "console", "baud", 9600, "console: unknown setting \"baud\" for mc6850"},
                      BadSetting{"mc6821", "pia", "clock", 1, "pia: unknown setting \"clock\" for mc6821"}));

TEST(DeviceSettings, ABadSettingLeavesTheBusWithoutDevices) {
  const DeviceBus bus(deviceBoard({{"clock", 0}}));
  EXPECT_EQ(bus.error(), "console: clock must be 1 to 10000000 Hz");
  EXPECT_EQ(bus.deviceCount(), 0);
}
