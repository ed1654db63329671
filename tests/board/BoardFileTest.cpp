// Board files: what each key puts into the Board, each refusal with its message, and the
// built-in boards as their files describe them, down to the bus they make.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "board/BoardFile.h"
#include "io/BoundedRead.h"
#include "machine/DeviceBus.h"
#include "machine/MachineState.h"
#include "tests/support/TempFolder.h"

namespace tavrin::board {
namespace {

// ROM files served from memory, by name; any other name is missing.
BoardSources filesOf(std::map<std::string, std::string> files) {
  return [files = std::move(files)](const std::string& name) {
    const auto it = files.find(name);
    if (it == files.end()) return io::ReadResult{{}, io::ReadFault::system, "No such file or directory"};
    return io::ReadResult{it->second, io::ReadFault::none, {}};
  };
}

std::string fileText(const std::string& path) {
  io::ReadResult r = io::readFile(path, io::kBoardFileLimit);
  EXPECT_TRUE(r.ok()) << path << ": " << r.cause;
  return r.bytes;
}

// The kit's monitor source as tests/board/fixtures has it: LDS #$A042, BRA to it, and the
// vectors $E1F0 $E1F2 $E1F4 $E000 at $E1F8.
const std::string& fixtureMonitor() {
  static const std::string text = fileText(TAVRIN_BOARD_FIXTURES "/kit-monitor.asm");
  return text;
}

// An S1 record of LDS #$A042, BRA *-3 at $E000.
constexpr const char* kRecords = "S108E0008EA04220FB8C\nS9030000FC\n";

TEST(BoardFile, ReadsEveryKey) {
  const std::string text = R"(name = "lab-1"
description = "a lab board"
cpu = "MC68HC11"
clock = 2_000_000
teaching_screen = true

[[memory]]
first = 0x0000
last = 0x7FFF
kind = "ram"

[[memory]]
first = 0x9000
last = 0x9FFF
kind = "unmapped"

[[memory]]
first = 0xE000
last = 0xE7FF
kind = "rom"
srec = "lab.s19"
size = 0x400

[[device]]
kind = "teaching-ports"
name = "keys"
base = 0x8010
mirror_every = 8
mirror_last = 0x801F
block_every = 0x100
block_last = 0x83FF
line = "nmi"

[monitor]
name = "LABMON"
ready_at = 0xC003
stack = 0x7F00
returns = [0xC003, 0xC010]

[[monitor.service]]
name = "PUTC"
address = 0xC020
)";
  std::string error;
  const auto board = readBoard(text, "lab.toml", filesOf({{"lab.s19", kRecords}}), error);
  ASSERT_TRUE(board) << error;
  EXPECT_EQ(board->name, "lab-1");
  EXPECT_EQ(board->description, "a lab board");
  EXPECT_EQ(board->cpu, CpuModel::MC68HC11);
  EXPECT_FALSE(board->anyCpu);
  EXPECT_EQ(board->clockHz, 2'000'000u);
  EXPECT_TRUE(board->teachingScreen);

  ASSERT_EQ(board->ranges.size(), 3u);
  EXPECT_EQ(board->ranges[0].kind, MemoryKind::Ram);
  EXPECT_EQ(board->ranges[1].kind, MemoryKind::Unmapped);
  EXPECT_EQ(board->ranges[1].first, 0x9000);
  EXPECT_EQ(board->ranges[1].last, 0x9FFF);
  const MemoryRange& rom = board->ranges[2];
  EXPECT_EQ(rom.kind, MemoryKind::Rom);
  // The chip's $400 bytes: the records' five, then $FF where they put nothing.
  ASSERT_EQ(rom.bytes.size(), 0x400u);
  EXPECT_EQ(std::vector<std::uint8_t>(rom.bytes.begin(), rom.bytes.begin() + 6),
            (std::vector<std::uint8_t>{0x8E, 0xA0, 0x42, 0x20, 0xFB, 0xFF}));
  EXPECT_EQ(rom.bytes.back(), 0xFF);

  ASSERT_EQ(board->devices.size(), 1u);
  const BoardDevice& keys = board->devices[0];
  EXPECT_EQ(keys.kind, "teaching-ports");
  EXPECT_EQ(keys.name, "keys");
  EXPECT_EQ(keys.base, 0x8010);
  EXPECT_EQ(keys.mirrorEvery, 8);
  EXPECT_EQ(keys.mirrorLast, 0x801F);
  EXPECT_EQ(keys.blockEvery, 0x100);
  EXPECT_EQ(keys.blockLast, 0x83FF);
  EXPECT_EQ(keys.line, InterruptLine::Nmi);
  EXPECT_FALSE(keys.console);

  ASSERT_TRUE(board->monitor);
  EXPECT_EQ(board->monitor->name, "LABMON");
  EXPECT_EQ(board->monitor->readyAt, 0xC003);
  EXPECT_EQ(board->monitor->stack, 0x7F00);
  EXPECT_EQ(board->monitor->ccr, 0xD0);  // the default
  EXPECT_EQ(board->monitor->returns, (std::vector<std::uint16_t>{0xC003, 0xC010}));
  ASSERT_EQ(board->monitor->services.size(), 1u);
  EXPECT_EQ(board->monitor->services[0].name, "PUTC");
  EXPECT_EQ(board->monitor->services[0].address, 0xC020);
}

TEST(BoardFile, DefaultsOfAShortFile) {
  std::string error;
  // A line of comment may hold any character.
  const auto board =
      readBoard("  # \u00e9t\u00e9 \u00a1\nname = \"bare\"\ncpu = \"any\"\n", "bare.toml", filesOf({}), error);
  ASSERT_TRUE(board) << error;
  EXPECT_TRUE(board->anyCpu);
  EXPECT_EQ(board->clockHz, 1'000'000u);
  EXPECT_TRUE(board->ranges.empty());
  EXPECT_TRUE(board->devices.empty());
  EXPECT_FALSE(board->monitor);
  EXPECT_FALSE(board->teachingScreen);
}

// A ROM source is assembled for the board's CPU; bytes it puts at a mirror's address (its
// vectors at $FFF8) land in the chip's byte there.
TEST(BoardFile, RomSourceFoldsMirroredAddressesIntoTheChip) {
  const std::string source =
      "        ORG     $E000\n"
      "RESET   LDAA    #$41\n"
      "        ORG     $FFFE\n"
      "        FDB     RESET\n";
  const std::string text =
      "name = \"r\"\ncpu = \"mc6800\"\n"
      "[[memory]]\nfirst = 0xE000\nlast = 0xFFFF\nkind = \"rom\"\nsource = \"r.asm\"\nsize = 0x800\n";
  std::string error;
  const auto board = readBoard(text, "r.toml", filesOf({{"r.asm", source}}), error);
  ASSERT_TRUE(board) << error;
  const std::vector<std::uint8_t>& bytes = board->ranges[0].bytes;
  ASSERT_EQ(bytes.size(), 0x800u);
  EXPECT_EQ(bytes[0], 0x86);
  EXPECT_EQ(bytes[1], 0x41);
  EXPECT_EQ(bytes[0x7FE], 0xE0);
  EXPECT_EQ(bytes[0x7FF], 0x00);
}

// A device answers at its mirrors and at their repeats, nowhere else.
TEST(BoardFile, BusAnswersAtADevicesMirrorsAndRepeats) {
  const std::string text =
      "name = \"m\"\ncpu = \"any\"\n"
      "[[device]]\nkind = \"teaching-ports\"\nname = \"keys\"\nbase = 0x8010\n"
      "mirror_every = 8\nmirror_last = 0x801F\nblock_every = 0x100\nblock_last = 0x81FF\n";
  std::string error;
  const auto board = readBoard(text, "m.toml", filesOf({}), error);
  ASSERT_TRUE(board) << error;
  const DeviceBus bus(*board);
  ASSERT_EQ(bus.error(), "");
  const std::pair<std::uint16_t, int> table[] = {
      {0x8010, 0},  {0x8013, 3},  {0x8018, 0},  {0x801B, 3},  {0x8110, 0},  {0x811B, 3},
      {0x800F, -1}, {0x8014, -1}, {0x801C, -1}, {0x8020, -1}, {0x8210, -1},
  };
  for (const auto& [address, offset] : table) {
    const DeviceBus::Hit hit = bus.deviceAt(address);
    EXPECT_EQ(hit.device, offset < 0 ? -1 : 0) << std::hex << address;
    if (offset >= 0) {
      EXPECT_EQ(hit.offset, offset) << std::hex << address;
    }
  }
}

struct BadFile {
  const char* what;
  std::string text;
  std::string message;
};

TEST(BoardFile, RefusesEachFaultWithItsLine) {
  const std::string head = "name = \"lab\"\ncpu = \"mc6800\"\n";                          // lines 1 and 2
  const std::string rom = "[[memory]]\nfirst = 0xE000\nlast = 0xFFFF\nkind = \"rom\"\n";  // lines 3 to 6
  // Four bytes at $8004 and $800C, again every $40 up to $8FFF: lines 3 to 10.
  const std::string keys =
      "[[device]]\nkind = \"teaching-ports\"\nname = \"keys\"\nbase = 0x8004\n"
      "mirror_every = 8\nmirror_last = 0x800F\nblock_every = 0x40\nblock_last = 0x8FFF\n";
  const BadFile cases[] = {
      {"an unknown key", head + "speed = 5\n",
       "lab.toml line 3: unknown key \"speed\" (known: name, description, cpu, clock, teaching_screen, memory, "
       "device, monitor)"},
      {"an unknown key of a range", head + "[[memory]]\nfirst = 0\nlast = 1\nkind = \"ram\"\nfill = 0\n",
       "lab.toml line 7: unknown key \"fill\" of [[memory]] (known: first, last, kind, source, srec, size)"},
      {"an unknown key of the monitor", head + "[monitor]\nname = \"M\"\nready_at = 1\nstack = 2\nwarm = 3\n",
       "lab.toml line 7: unknown key \"warm\" of [monitor] (known: name, ready_at, stack, ccr, returns, service)"},
      {"an unknown device kind", head + "[[device]]\nkind = \"mc6851\"\nname = \"x\"\nbase = 0\n",
       "lab.toml line 4: unknown device kind \"mc6851\" (kinds: mc6850, mc6821, teaching-screen, teaching-ports)"},
      {"overlapping ranges",
       head + "[[memory]]\nfirst = 0\nlast = 0x7FFF\nkind = \"ram\"\n[[memory]]\nfirst = 0x7000\nlast = 0x8FFF\n"
              "kind = \"unmapped\"\n",
       "lab.toml line 7: memory $7000-$8FFF overlaps memory $0000-$7FFF at $7000"},
      {"a device on another's mirror",
       head + keys + "[[device]]\nkind = \"teaching-ports\"\nname = \"pads\"\nbase = 0x804A\n",
       "lab.toml line 11: device \"pads\" overlaps device \"keys\" at $804C"},
      {"a console without a serial line",
       head + "[[device]]\nkind = \"teaching-ports\"\nname = \"keys\"\nbase = 0\n"
              "console = true\n",
       "lab.toml line 7: device \"keys\" has no serial line to be the console"},
      {"two devices of one name", head + keys + "[[device]]\nkind = \"mc6821\"\nname = \"keys\"\nbase = 0x8010\n",
       "lab.toml line 13: two devices are named \"keys\""},
      {"an address above $FFFF", head + "[[memory]]\nfirst = 0\nlast = 0x10000\nkind = \"ram\"\n",
       "lab.toml line 5: \"last\" of [[memory]]: $10000 is out of range ($0000 to $FFFF)"},
      {"last below first", head + "[[memory]]\nfirst = 0x2000\nlast = 0x1000\nkind = \"ram\"\n",
       "lab.toml line 5: [[memory]] last $1000 is below first $2000"},
      {"a negative address", head + "[[device]]\nkind = \"mc6821\"\nname = \"pia\"\nbase = -4\n",
       "lab.toml line 6: \"base\" of device \"pia\": -4 is out of range ($0000 to $FFFF)"},
      {"a huge number", head + "clock = 9223372036854775807\n",
       "lab.toml line 3: \"clock\": 9223372036854775807 is out of range (1 to 20000000)"},
      {"a string for a number", head + "clock = \"1 MHz\"\n",
       "lab.toml line 3: \"clock\" takes an integer, not a string"},
      {"a fraction for an address", head + "[[device]]\nkind = \"mc6821\"\nname = \"pia\"\nbase = 32796.5\n",
       "lab.toml line 6: \"base\" of device \"pia\" takes an integer, not a fraction"},
      {"a device past $FFFF", head + "[[device]]\nkind = \"mc6821\"\nname = \"pia\"\nbase = 0xFFFE\n",
       "lab.toml line 6: device \"pia\" of 4 bytes at $FFFE runs past $FFFF"},
      {"mirrors closer than the registers",
       head + "[[device]]\nkind = \"mc6821\"\nname = \"pia\"\nbase = 0x8000\nmirror_every = 2\nmirror_last = 0x8FFF\n",
       "lab.toml line 7: \"mirror_every\" of device \"pia\": $0002 is out of range ($0004 to $FFFF)"},
      {"repeats closer than the mirrors",
       head + "[[device]]\nkind = \"mc6850\"\nname = \"acia\"\nbase = 0x8004\n"
              "mirror_every = 2\nmirror_last = 0x8007\nblock_every = 2\nblock_last = 0x8FFF\n",
       "lab.toml line 9: \"block_every\" of device \"acia\": $0002 is out of range ($0004 to $FFFF)"},
      {"a mirror without its end",
       head + "[[device]]\nkind = \"mc6821\"\nname = \"pia\"\nbase = 0x8000\nmirror_every = 4\n",
       "lab.toml line 3: device \"pia\" has no \"mirror_last\""},
      {"a missing name", "cpu = \"mc6800\"\n", "lab.toml line 1: the board has no \"name\""},
      {"a missing kind of range", head + "\n[[memory]]\nfirst = 0\nlast = 1\n",
       "lab.toml line 4: [[memory]] has no \"kind\""},
      {"an unknown CPU", "name = \"lab\"\ncpu = \"z80\"\n",
       "lab.toml line 2: \"cpu\" takes mc6800, mc68hc11 or any, not \"z80\""},
      {"a teaching CPU over empty space",
       "name = \"lab\"\ncpu = \"any\"\n[[memory]]\nfirst = 0\nlast = 1\nkind = \"unmapped\"\n",
       "lab.toml line 2: \"cpu\" any takes a board of RAM alone: with devices, ROM or empty space it names mc6800 or "
       "mc68hc11"},
      {"a name that is no word", "name = \"my lab\"\ncpu = \"any\"\n",
       "lab.toml line 1: \"name\" takes a word of letters, digits, - and _, not \"my lab\""},
      {"a rom without its bytes", head + rom,
       "lab.toml line 3: memory $E000-$FFFF is a rom: it takes \"source\" or \"srec\", one of them"},
      {"a rom with both", head + rom + "source = \"m.asm\"\nsrec = \"m.s19\"\n",
       "lab.toml line 3: memory $E000-$FFFF is a rom: it takes \"source\" or \"srec\", one of them"},
      {"bytes of a ram", head + "[[memory]]\nfirst = 0\nlast = 1\nkind = \"ram\"\nsource = \"m.asm\"\n",
       "lab.toml line 7: \"source\" belongs to a rom, not to ram"},
      {"a rom larger than its range", head + rom + "srec = \"m.s19\"\nsize = 0x2001\n",
       "lab.toml line 8: \"size\" of [[memory]]: $2001 is out of range ($0001 to $2000)"},
      {"a range of part copies", head + rom + "srec = \"m.s19\"\nsize = 0x300\n",
       "lab.toml line 8: memory $E000-$FFFF is no whole number of copies of a ROM of 768 bytes"},
      {"a missing ROM file", head + rom + "source = \"gone.asm\"\n",
       "lab.toml line 7: cannot read ROM file \"gone.asm\": No such file or directory"},
      {"a ROM file elsewhere", head + rom + "source = \"../m.asm\"\n",
       "lab.toml line 7: \"source\" takes the name of a file beside the board file, not \"../m.asm\""},
      {"S-records beside the ROM",
       head + "[[memory]]\nfirst = 0xF000\nlast = 0xFFFF\nkind = \"rom\"\nsrec = \"m.s19\"\n",
       "lab.toml line 3: ROM file \"m.s19\" puts bytes at $E000, outside the ROM at $F000-$FFFF"},
      {"a nesting that would exhaust the parser", head + "x = " + std::string(100, '[') + std::string(100, ']') + "\n",
       "lab.toml line 3: lists and tables nested more than 64 deep"},
      {"an unknown line", head + "[[device]]\nkind = \"mc6821\"\nname = \"pia\"\nbase = 0\nline = \"firq\"\n",
       "lab.toml line 7: \"line\" takes irq or nmi, not \"firq\""},
      {"a character beyond ASCII after a value", head + "clock = 1 \u00e9\n",
       "lab.toml line 3: a character beyond ASCII outside a line of comment"},
      {"a character beyond ASCII where a backslash skips white space",
       head + "description = \"\"\"a \\\n  \u00a1\"\"\"\n",
       "lab.toml line 4: a character beyond ASCII outside a line of comment"},
      {"a table header without a name", head + "\"s\" = 1\n[~]\n", "lab.toml line 4: a table header takes a name"},
      {"a list of the wrong thing", head + "memory = 5\n",
       "lab.toml line 3: \"memory\" takes [[memory]] tables, not an integer"},
      {"a return that is no address", head + "[monitor]\nname = \"M\"\nready_at = 1\nstack = 2\nreturns = [1, \"x\"]\n",
       "lab.toml line 7: \"returns\" of [monitor] takes an integer, not a string"},
  };
  std::string roms = head;
  for (unsigned i = 0; i < 17; ++i) {
    roms += "[[memory]]\nfirst = " + std::to_string(0xE000 + i) + "\nlast = " + std::to_string(0xE000 + i) +
            "\nkind = \"rom\"\nsource = \"none.asm\"\n";
  }
  const BadFile many{"seventeen ROMs", roms, "lab.toml line 83: a board has at most 16 ROMs"};
  const BoardSources sources = filesOf({{"m.s19", kRecords}, {"m.asm", "        NOP\n"}, {"none.asm", "* no bytes\n"}});
  std::vector<BadFile> all(std::begin(cases), std::end(cases));
  all.push_back(many);
  for (const BadFile& c : all) {
    std::string error;
    EXPECT_FALSE(readBoard(c.text, "lab.toml", sources, error)) << c.what;
    EXPECT_EQ(error, c.message) << c.what;
  }
}

TEST(BoardFile, RefusesARomSourceThatDoesNotAssemble) {
  const std::string text =
      "name = \"lab\"\ncpu = \"mc6800\"\n[[memory]]\nfirst = 0xE000\nlast = 0xFFFF\n"
      "kind = \"rom\"\nsource = \"bad.asm\"\n";
  std::string error;
  EXPECT_FALSE(readBoard(text, "lab.toml", filesOf({{"bad.asm", "        NOP\n        FROB  #1\n"}}), error));
  EXPECT_EQ(error.rfind("lab.toml line 7: ROM source \"bad.asm\" does not assemble: Syntax Error at line 2: ", 0), 0u)
      << error;
}

TEST(BoardFile, RefusesARomFileTooLargeAndTomlThatDoesNotParse) {
  const test::TempFolder folder("board-file");
  folder.file("big.s19", std::string(io::kRomFileLimit.bytes + 1, '\n'));
  const std::string text =
      "name = \"lab\"\ncpu = \"mc6800\"\n[[memory]]\nfirst = 0xE000\nlast = 0xFFFF\n"
      "kind = \"rom\"\nsrec = \"big.s19\"\n";
  std::string error;
  EXPECT_FALSE(readBoard(text, "lab.toml", folderSources(folder.path("")), error));
  EXPECT_EQ(error,
            "lab.toml line 7: cannot read ROM file \"big.s19\": The file has 4194305 bytes; a ROM file has at "
            "most 4 MiB");

  EXPECT_FALSE(readBoard("name = \"lab\"\ncpu = \n", "lab.toml", filesOf({}), error));
  EXPECT_EQ(error.rfind("lab.toml line 2: ", 0), 0u) << error;
}

// The built-in teaching.toml is the board the program builds without a file.
TEST(BoardFile, TeachingFileIsTheTeachingBoard) {
  std::string error;
  const auto board = readBoard(fileText(TAVRIN_BOARDS_FOLDER "/teaching.toml"), "teaching.toml", filesOf({}), error);
  ASSERT_TRUE(board) << error;
  const Board built = teachingBoard();
  EXPECT_EQ(board->name, built.name);
  EXPECT_EQ(board->description, built.description);
  EXPECT_EQ(board->anyCpu, built.anyCpu);
  EXPECT_EQ(board->cpu, built.cpu);
  EXPECT_EQ(board->clockHz, built.clockHz);
  EXPECT_EQ(board->teachingScreen, built.teachingScreen);
  EXPECT_TRUE(board->ranges.empty());
  EXPECT_EQ(board->ranges.size(), built.ranges.size());
  EXPECT_FALSE(board->monitor);
  EXPECT_EQ(board->monitor.has_value(), built.monitor.has_value());
  ASSERT_EQ(board->devices.size(), built.devices.size());
  for (std::size_t i = 0; i < built.devices.size(); ++i) {
    const BoardDevice& a = board->devices[i];
    const BoardDevice& b = built.devices[i];
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.base, b.base);
    EXPECT_EQ(a.mirrorEvery, b.mirrorEvery);
    EXPECT_EQ(a.mirrorLast, b.mirrorLast);
    EXPECT_EQ(a.blockEvery, b.blockEvery);
    EXPECT_EQ(a.blockLast, b.blockLast);
    EXPECT_EQ(a.line, b.line);
    EXPECT_EQ(a.console, b.console);
    EXPECT_EQ(a.settings, b.settings);
  }
}

class KitBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    board_ = readBoard(fileText(TAVRIN_BOARDS_FOLDER "/6800-kit.toml"), "6800-kit.toml",
                       filesOf({{"6800-kit-monitor.asm", fixtureMonitor()}}), error);
    ASSERT_TRUE(board_) << error;
  }
  std::optional<Board> board_;
};

TEST_F(KitBoard, ReadsTheKitsChipClockAndMonitor) {
  EXPECT_EQ(board_->name, "6800-kit");
  EXPECT_EQ(board_->cpu, CpuModel::MC6800);
  EXPECT_FALSE(board_->anyCpu);
  EXPECT_EQ(board_->clockHz, 1'000'000u);
  EXPECT_FALSE(board_->teachingScreen);
  ASSERT_TRUE(board_->monitor);
  const BoardMonitor& m = *board_->monitor;
  EXPECT_EQ(m.name, "MIKBUG");
  EXPECT_EQ(m.readyAt, 0xE0E3);
  EXPECT_EQ(m.stack, 0xA049);
  EXPECT_EQ(m.ccr, 0xD0);
  EXPECT_EQ(m.returns, (std::vector<std::uint16_t>{0xE0E3}));
  const std::pair<const char*, std::uint16_t> services[] = {
      {"LOAD19", 0xE040}, {"BADDR", 0xE047},  {"BYTE", 0xE055},   {"OUTHL", 0xE067},  {"OUTHR", 0xE06B},
      {"OUTCH", 0xE075},  {"INCH", 0xE078},   {"PDATA2", 0xE07B}, {"PDATA1", 0xE07E}, {"INHEX", 0xE0AA},
      {"OUT2H", 0xE0BF},  {"OUT4HS", 0xE0C8}, {"OUT2HS", 0xE0CA}, {"OUTS", 0xE0CC},   {"START", 0xE0D0},
      {"CONTRL", 0xE0E3}, {"SFE", 0xE113},    {"INEEE", 0xE1AC},  {"OUTEEE", 0xE1D1},
  };
  ASSERT_EQ(m.services.size(), std::size(services));
  for (std::size_t i = 0; i < m.services.size(); ++i) {
    EXPECT_EQ(m.services[i].name, services[i].first);
    EXPECT_EQ(m.services[i].address, services[i].second) << services[i].first;
  }
}

TEST_F(KitBoard, BusPutsTheDevicesRomAndEmptySpaceWhereTheKitHasThem) {
  DeviceBus bus(*board_);
  ASSERT_EQ(bus.error(), "");
  auto deviceNamed = [&](const std::string& name) {
    for (int i = 0; i < bus.deviceCount(); ++i) {
      if (bus.boardDevice(i).name == name) return i;
    }
    return -1;
  };
  const int console = deviceNamed("console");
  const int serial = deviceNamed("serial");
  const int pia = deviceNamed("pia");
  ASSERT_GE(console, 0);
  ASSERT_GE(serial, 0);
  ASSERT_GE(pia, 0);
  ASSERT_NE(bus.console(), nullptr);
  EXPECT_EQ(bus.console(), bus.device(console).serial());

  struct At {
    std::uint16_t address;
    int device;
    std::uint16_t offset;
  };
  const At table[] = {
      // The console's control/status and data, again at $8006/$8007 (A1 not decoded)
      // and in every $40 of the I/O block (A6-A11 not decoded).
      {0x8004, console, 0}, {0x8005, console, 1}, {0x8006, console, 0}, {0x8007, console, 1}, {0x8044, console, 0},
      {0x8FC7, console, 1}, {0x8008, serial, 0},  {0x8009, serial, 1},  {0x800B, serial, 1},  {0x8FCA, serial, 0},
      {0x801C, pia, 0},     {0x801D, pia, 1},     {0x801F, pia, 3},     {0x805C, pia, 0},     {0x8FDF, pia, 3},
      {0x8000, -1, 0},      {0x800C, -1, 0},      {0x8020, -1, 0},      {0x9004, -1, 0},
  };
  for (const At& at : table) {
    const DeviceBus::Hit hit = bus.deviceAt(at.address);
    EXPECT_EQ(hit.device, at.device) << std::hex << at.address;
    if (at.device >= 0) {
      EXPECT_EQ(hit.offset, at.offset) << std::hex << at.address;
      EXPECT_EQ(bus.region(at.address), Region::Device) << std::hex << at.address;
    } else {
      EXPECT_EQ(bus.region(at.address), Region::Unmapped) << std::hex << at.address;
    }
  }
  EXPECT_EQ(bus.region(0x0000), Region::Ram);
  EXPECT_EQ(bus.region(0x7FFF), Region::Ram);
  EXPECT_EQ(bus.region(0xA000), Region::Ram);
  EXPECT_EQ(bus.region(0xA07F), Region::Ram);
  EXPECT_EQ(bus.region(0xA080), Region::Unmapped);
  EXPECT_EQ(bus.region(0xE000), Region::Rom);
  EXPECT_EQ(bus.region(0xFFFF), Region::Rom);

  auto state = std::make_unique<MachineState>();
  bus.layOut(*state);
  EXPECT_EQ(state->memory[0x9000], 0xFF);
  EXPECT_EQ(state->memory[0xD000], 0xFF);
  // LDS #$A042 at $E000, and again in the mirror at $FE00.
  for (const std::uint16_t at : {0xE000, 0xFE00}) {
    EXPECT_EQ(state->memory[at], 0x8E);
    EXPECT_EQ(state->memory[at + 1], 0xA0);
    EXPECT_EQ(state->memory[at + 2], 0x42);
  }
  // The vectors: the ROM's last eight bytes.
  const std::uint8_t vectors[] = {0xE1, 0xF0, 0xE1, 0xF2, 0xE1, 0xF4, 0xE0, 0x00};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(state->memory[0xFFF8 + i], vectors[i]);
    EXPECT_EQ(state->memory[0xE1F8 + i], vectors[i]);
  }
}

}  // namespace
}  // namespace tavrin::board
