// The 6800 kit's monitor ROM as the assembler builds it: a clean MC6800 assembly of
// exactly 512 bytes at $E000, the entry points 6800 programs call at their published
// addresses, and the vectors at the ROM's last eight bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "AssemblerTestSupport.h"

namespace tavrin::test {
namespace {

constexpr std::uint16_t kRomFirst = 0xE000;
constexpr std::size_t kRomSize = 512;

std::string monitorSource() {
  std::ifstream in(std::string(TAVRIN_BOARDS) + "/6800-kit-monitor.asm", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class MonitorRom : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string source = monitorSource();
    ASSERT_FALSE(source.empty()) << "boards/6800-kit-monitor.asm not found";
    rom.state->cpuModel = CpuModel::MC6800;
    AssemblyOptions options;
    options.syntax = Syntax::Motorola;
    rom.result = assemble(source, *rom.state, options);
    ASSERT_TRUE(rom.result.success) << rom.result.output;
  }

  [[nodiscard]] std::optional<std::int32_t> symbol(std::string_view name) const {
    for (const AssemblySymbol& s : rom.result.symbols) {
      if (s.name == name) return s.value;
    }
    return std::nullopt;
  }
  [[nodiscard]] std::uint16_t word(std::uint16_t address) const {
    return static_cast<std::uint16_t>(rom.state->memory[address] << 8 | rom.state->memory[address + 1]);
  }

  Assembled rom;
};

TEST_F(MonitorRom, AssemblesCleanlyForTheMc6800IntoExactly512BytesFromE000) {
  EXPECT_EQ(rom.result.syntax, Syntax::Motorola);
  EXPECT_TRUE(rom.result.warnings.empty()) << rom.result.output;
  EXPECT_EQ(rom.state->cpuModel, CpuModel::MC6800);

  // The listed bytes follow one another without a gap or an overlap from $E000 to $E1FF.
  std::uint32_t next = kRomFirst;
  for (const ListingLine& line : rom.result.listing) {
    if (line.bytes.empty()) continue;
    EXPECT_EQ(line.address, next) << "source line " << line.line + 1;
    next = line.address + static_cast<std::uint32_t>(line.bytes.size());
  }
  EXPECT_EQ(next, kRomFirst + kRomSize);
  EXPECT_EQ(allListedBytes(rom.result).size(), kRomSize);
}

TEST_F(MonitorRom, EntryPointsSitAtTheirPublishedAddresses) {
  struct Entry {
    std::string_view name;
    std::uint16_t address;
  };
  static constexpr Entry kEntries[] = {
      {"LOAD19", 0xE040}, {"BADDR", 0xE047},  {"BYTE", 0xE055},   {"OUTHL", 0xE067},
      {"OUTHR", 0xE06B},  {"OUTCH", 0xE075},  {"INCH", 0xE078},   {"PDATA2", 0xE07B},
      {"PDATA1", 0xE07E}, {"INHEX", 0xE0AA},  {"OUT2H", 0xE0BF},  {"OUT4HS", 0xE0C8},
      {"OUT2HS", 0xE0CA}, {"OUTS", 0xE0CC},   {"START", 0xE0D0},  {"CONTRL", 0xE0E3},
      {"SFE", 0xE113},    {"INEEE", 0xE1AC},  {"OUTEEE", 0xE1D1},
  };
  for (const Entry& e : kEntries) {
    EXPECT_EQ(symbol(e.name), e.address) << e.name;
  }
  // OUTCH and INCH are jumps to OUTEEE and INEEE (JMP extended, $7E).
  EXPECT_EQ(bytesAt(*rom.state, 0xE075, 6), (std::vector<std::uint8_t>{0x7E, 0xE1, 0xD1, 0x7E, 0xE1, 0xAC}));
}

TEST_F(MonitorRom, VectorsReachTheResetCodeTheDumpAndTheRamPointers) {
  EXPECT_EQ(word(0xE1FE), 0xE0D0) << "RESET: START";
  EXPECT_EQ(word(0xE1F8), 0xE000) << "IRQ";
  EXPECT_EQ(word(0xE1FC), 0xE005) << "NMI";
  // IRQ, SWI and NMI jump through $A000, $A012 and $A006: LDX extended ($FE), JMP 0,X.
  struct Indirect {
    std::string_view vector;
    std::uint16_t at;
    std::uint16_t pointer;
  };
  static constexpr Indirect kIndirect[] = {
      {"IRQ", 0xE1F8, 0xA000}, {"SWI", 0xE1FA, 0xA012}, {"NMI", 0xE1FC, 0xA006}};
  for (const Indirect& v : kIndirect) {
    const std::uint16_t handler = word(v.at);
    EXPECT_GE(handler, kRomFirst) << v.vector;
    EXPECT_LT(handler, kRomFirst + kRomSize) << v.vector;
    const auto p = static_cast<std::uint8_t>(v.pointer >> 8);
    const auto q = static_cast<std::uint8_t>(v.pointer & 0xFF);
    EXPECT_EQ(bytesAt(*rom.state, handler, 5), (std::vector<std::uint8_t>{0xFE, p, q, 0x6E, 0x00})) << v.vector;
  }
}

}  // namespace
}  // namespace tavrin::test
