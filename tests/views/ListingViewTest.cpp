// The Listing tab's text, from programs put through the real assembler: the columns of
// each row, the rows of long data lines, the cycle figures of the Motorola timing tables
// for each model, and the symbol table at the end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assembler/Assembler.h"
#include "machine/MachineState.h"
#include "views/ListingView.h"

using namespace tavrin;

namespace {

struct Assembled {
  std::unique_ptr<MachineState> state = std::make_unique<MachineState>();
  AssemblyResult result;
  std::vector<ListingSymbol> symbols;
  Listing listing;
};

Assembled listingOf(const std::string& source, CpuModel model = CpuModel::M6811) {
  Assembled a;
  a.state->cpuModel = model;
  a.result = assemble(source, *a.state);
  EXPECT_TRUE(a.result.success) << a.result.output;
  for (const AssemblySymbol& s : a.result.symbols) {
    a.symbols.push_back({s.name, static_cast<std::uint16_t>(s.value)});
  }
  a.listing = renderListing(source, a.result.listing, a.symbols, *a.state);
  return a;
}

std::vector<std::string> rowsOf(const std::string& text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    rows.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

}  // namespace

TEST(Listing, EveryLineWithNumberAddressBytesCyclesAndSource) {
  const Assembled a = listingOf(
      "; count down\n"
      "        .setw $FFFE,start\n"
      "        .org $0100\n"
      "start   ldaa #10\n"
      "loop    deca\n"
      "        bne loop\n",
      CpuModel::M6800);
  const std::vector<std::string> rows = rowsOf(a.listing.text);
  ASSERT_GE(rows.size(), 6u);
  EXPECT_EQ(rows[0], "0001                         ; count down");
  EXPECT_EQ(rows[1], "0002 FFFE 01 00                      .setw $FFFE,start");
  EXPECT_EQ(rows[2], "0003                                 .org $0100");
  EXPECT_EQ(rows[3], "0004 0100 86 0A           2  start   ldaa #10");
  EXPECT_EQ(rows[4], "0005 0102 4A              2  loop    deca");
  // BNE back to 0x0102 from 0x0103: offset -3.
  EXPECT_EQ(rows[5], "0006 0103 26 FD           4          bne loop");
}

TEST(Listing, RowsTellInstructionsFromDataAndKnowTheirLines) {
  const Assembled a = listingOf(
      "        .org $0200\n"
      "msg     .str \"HELLO WORLD!\"\n"
      "go      clra\n");
  const std::vector<std::string> rows = rowsOf(a.listing.text);
  // Twelve characters and the closing zero: rows of five bytes, each with its address.
  ASSERT_GE(rows.size(), 5u);
  EXPECT_EQ(rows[1], "0002 0200 48 45 4C 4C 4F     msg     .str \"HELLO WORLD!\"");
  EXPECT_EQ(rows[2], "     0205 20 57 4F 52 4C");
  EXPECT_EQ(rows[3], "     020A 44 21 00");
  EXPECT_EQ(rows[4], "0003 020D 4F              2  go      clra");

  ASSERT_GE(a.listing.rows.size(), 5u);
  EXPECT_EQ(a.listing.rows[0].sourceLine, 0);
  EXPECT_FALSE(a.listing.rows[0].address.has_value());
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(a.listing.rows[r].sourceLine, 1) << r;
    EXPECT_FALSE(a.listing.rows[r].instruction) << r;
  }
  EXPECT_EQ(a.listing.rows[2].address, 0x0205);
  EXPECT_EQ(a.listing.rows[4].address, 0x020D);
  EXPECT_TRUE(a.listing.rows[4].instruction);

  EXPECT_EQ(a.listing.rowOfLine(0), 0);
  EXPECT_EQ(a.listing.rowOfLine(1), 1);
  EXPECT_EQ(a.listing.rowOfLine(2), 4);
  EXPECT_EQ(a.listing.rowOfLine(3), std::nullopt);
  EXPECT_EQ(a.listing.rowOfLine(-1), std::nullopt);
}

// Cycles from the MC6800 and MC68HC11 programming references.
struct CycleCase {
  const char* name;
  CpuModel model;
  const char* instruction;
  const char* bytes;
  const char* cycles;
};

class ListingCycles : public testing::TestWithParam<CycleCase> {};

std::string cycleCaseName(const testing::TestParamInfo<CycleCase>& c) { return c.param.name; }

TEST_P(ListingCycles, AreTheTimingTablesFigure) {
  const CycleCase& c = GetParam();
  const std::string source = std::string("        .org $0100\nhere    ") + c.instruction + "\n";
  const Assembled a = listingOf(source, c.model);
  const std::vector<std::string> rows = rowsOf(a.listing.text);
  ASSERT_GE(rows.size(), 2u);
  // After the number, the address and their blanks (10 columns): 14 of bytes, a blank
  // and the cycles right-aligned in two.
  ASSERT_GE(rows[1].size(), 27u) << rows[1];
  std::string bytes = rows[1].substr(10, 14);
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  EXPECT_EQ(bytes, c.bytes) << rows[1];
  EXPECT_EQ(rows[1].substr(25, 2), c.cycles) << rows[1];
}

INSTANTIATE_TEST_SUITE_P(
    Figures, ListingCycles,
    testing::Values(CycleCase{"Bne6800", CpuModel::M6800, "bne here", "26 FE", " 4"},
                    CycleCase{"Bne6811", CpuModel::M6811, "bne here", "26 FE", " 3"},
                    CycleCase{"JsrExtended6800", CpuModel::M6800, "jsr $1234", "BD 12 34", " 9"},
                    CycleCase{"JsrExtended6811", CpuModel::M6811, "jsr $1234", "BD 12 34", " 6"},
                    CycleCase{"Iny", CpuModel::M6811, "iny", "18 08", " 4"},
                    CycleCase{"LdyImmediate", CpuModel::M6811, "ldy #$1234", "18 CE 12 34", " 4"},
                    CycleCase{"Swi6800", CpuModel::M6800, "swi", "3F", "12"},
                    CycleCase{"Swi6811", CpuModel::M6811, "swi", "3F", "14"},
                    CycleCase{"Idiv", CpuModel::M6811, "idiv", "02", "41"}),
    cycleCaseName);

TEST(Listing, TabsExpandToTheEditorsStopsAndLineBreaksGo) {
  const Assembled a = listingOf("x\t.equ 1\r\n\tnop\t; one\r\n");
  const std::vector<std::string> rows = rowsOf(a.listing.text);
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], "0001                         x   .equ 1");
  EXPECT_EQ(rows[1], "0002 0000 01              2      nop ; one");
}

TEST(Listing, SymbolsComeLastSortedByNameWithTheirValues) {
  const Assembled a = listingOf(
      "zeta    .equ $1F\n"
      "        .org $0100\n"
      "Beta    nop\n"
      "alpha   nop\n");
  const std::vector<std::string> rows = rowsOf(a.listing.text);
  ASSERT_EQ(rows.size(), 4u + 5u);
  EXPECT_EQ(rows[4], "");
  EXPECT_EQ(rows[5], "Symbols");
  EXPECT_EQ(rows[6], "alpha  0101");
  EXPECT_EQ(rows[7], "Beta   0100");
  EXPECT_EQ(rows[8], "zeta   001F");
  for (std::size_t r = 4; r < rows.size(); ++r) {
    EXPECT_EQ(a.listing.rows[r].sourceLine, -1);
    EXPECT_FALSE(a.listing.rows[r].address.has_value());
  }
  EXPECT_EQ(a.listing.rows.size(), rows.size());
}

TEST(Listing, LineNumbersWidenPastTheFourDigitsOfTheEditor) {
  std::string source;
  for (int i = 0; i < 10000; ++i) source += "        nop\n";
  const Assembled a = listingOf(source);
  const std::vector<std::string> rows = rowsOf(a.listing.text);
  ASSERT_EQ(rows.size(), 10000u);
  EXPECT_EQ(rows[0].substr(0, 11), "00001 0000 ");
  EXPECT_EQ(rows[9999].substr(0, 11), "10000 270F ");
}

TEST(Listing, EmptySourceHasNoRows) {
  MachineState state;
  const Listing listing = renderListing("", {}, {}, state);
  EXPECT_TRUE(listing.text.empty());
  EXPECT_TRUE(listing.rows.empty());
}
