#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "machine/MachineState.h"
#include "views/MemoryView.h"

using namespace tavrin;

namespace {

// Memory where every byte holds the low byte of its address, so each row reads
// "xx00 01 02 ..." in a way a reader can check by eye.
std::unique_ptr<MachineState> addressPattern() {
  auto state = std::make_unique<MachineState>();
  for (std::size_t a = 0; a < 0x10000; ++a) state->memory[a] = static_cast<std::uint8_t>(a);
  return state;
}

}  // namespace

// --- the dump ---------------------------------------------------------------------------

TEST(MemoryDump, TwentyRowsOfSixteenBytes) {
  auto state = addressPattern();
  const std::string text = renderMemory(*state, 0x0100);
  ASSERT_EQ(text.size(), 20u * 55u);
  EXPECT_EQ(text.substr(0, 55),
            "0100: 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n");
  EXPECT_EQ(text.substr(19 * 55, 55),
            "0230: 30 31 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F\r\n");
}

TEST(MemoryDump, UpperCaseHexOfEveryByteValue) {
  auto state = std::make_unique<MachineState>();
  const std::uint8_t bytes[] = {0xAB, 0xCD, 0xEF, 0xFF, 0x00, 0x0A, 0xA0, 0x5F,
                                0xF5, 0x10, 0x01, 0x9C, 0xC9, 0x7E, 0xE7, 0x80};
  for (std::size_t i = 0; i < 16; ++i) state->memory[0xABC0 + i] = bytes[i];
  EXPECT_EQ(renderMemory(*state, 0xABC0).substr(0, 55),
            "ABC0: AB CD EF FF 00 0A A0 5F F5 10 01 9C C9 7E E7 80\r\n");
}

TEST(MemoryDump, BaseFEE0ShowsEighteenRowsEndingAtFFFF) {
  auto state = addressPattern();
  const std::string text = renderMemory(*state, viewBaseForScrollPosition(4078));
  ASSERT_EQ(text.size(), 18u * 55u);
  EXPECT_EQ(text.substr(0, 5), "FEE0:");
  EXPECT_EQ(text.substr(17 * 55),
            "FFF0: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF\r\n");
}

TEST(MemoryDump, BottomOfTheScrollBarShowsOneRow) {
  auto state = addressPattern();
  EXPECT_EQ(viewBaseForScrollPosition(4095), 0xFFF0u);
  EXPECT_EQ(renderMemory(*state, 0xFFF0),
            "FFF0: F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF\r\n");
}

TEST(MemoryDump, ScrollPositionsOutsideTheBarAreClamped) {
  EXPECT_EQ(viewBaseForScrollPosition(-3), 0u);
  EXPECT_EQ(viewBaseForScrollPosition(1), 16u);
  EXPECT_EQ(viewBaseForScrollPosition(99999), 0xFFF0u);
}

TEST(MemoryDump, BasePastMemoryShowsNothing) {
  auto state = addressPattern();
  EXPECT_EQ(renderMemory(*state, 0x10000), "");
  EXPECT_EQ(memoryBytesShown(0x10000, 20), 0);
}

// A taller or shorter pane shows as many rows as it has room for, down to one row and no
// further than the last byte of memory.
TEST(MemoryDump, AsManyRowsAsThePaneShows) {
  struct Case {
    std::uint32_t base;
    int rows;
    int rowsShown;
    const char* lastRow;  // its address
  };
  const Case cases[] = {
      {0x0100, 20, 20, "0230:"}, {0x0100, 7, 7, "0160:"},    {0x0100, 1, 1, "0100:"},
      {0x0100, 0, 1, "0100:"},   {0x0100, -5, 1, "0100:"},   {0xFE00, 40, 32, "FFF0:"},
      {0x0000, 5000, 4096, "FFF0:"}, {0x0100, 45, 45, "03C0:"},
  };
  auto state = addressPattern();
  for (const Case& c : cases) {
    const std::string text = renderMemory(*state, c.base, c.rows);
    ASSERT_EQ(text.size(), static_cast<std::size_t>(c.rowsShown) * 55u) << c.rows;
    EXPECT_EQ(text.substr(text.size() - 55, 5), c.lastRow) << c.rows;
    EXPECT_EQ(memoryBytesShown(c.base, c.rows), 16 * c.rowsShown) << c.rows;
  }
}

// A page of the scroll bar is two rows less than the pane shows: 18 of the 20 rows at the
// window's default size.
TEST(MemoryDump, ScrollPageKeepsTwoRowsInView) {
  EXPECT_EQ(memoryScrollPage(20), 18);
  EXPECT_EQ(memoryScrollPage(33), 31);
  EXPECT_EQ(memoryScrollPage(3), 1);
  EXPECT_EQ(memoryScrollPage(2), 1);
  EXPECT_EQ(memoryScrollPage(0), 1);
}

// --- the caret --------------------------------------------------------------------------

TEST(MemoryCaretIndex, FirstHexDigitOfEachByte) {
  struct Case {
    std::uint32_t offset;
    std::uint32_t index;
  };
  const Case cases[] = {{0, 6}, {1, 9}, {15, 51}, {16, 61}, {17, 64}, {160, 556}, {319, 1096}};
  for (const Case& c : cases) EXPECT_EQ(memoryCharacterIndex(c.offset), c.index) << c.offset;
}

TEST(MemoryCaretIndex, IndexPointsAtTheBytesDigitsInTheText) {
  auto state = addressPattern();
  const std::string text = renderMemory(*state, 0x2000);
  for (std::uint32_t offset = 0; offset < 320; ++offset) {
    const std::string digits = text.substr(memoryCharacterIndex(offset), 2);
    const std::string expected = {"0123456789ABCDEF"[(offset >> 4) & 0xF],
                                  "0123456789ABCDEF"[offset & 0xF]};
    ASSERT_EQ(digits, expected) << offset;
    const TextPosition p = memoryTextPosition(static_cast<int>(offset));
    ASSERT_EQ(static_cast<std::uint32_t>(p.line * 55 + p.column), memoryCharacterIndex(offset));
  }
}

TEST(MemoryCaretIndex, PcCaret) {
  struct Case {
    std::uint16_t pc;
    std::uint32_t base;
    int rows;
    std::optional<std::uint32_t> index;
  };
  const Case cases[] = {
      {0x0100, 0x0100, 20, 6u},
      {0x023F, 0x0100, 20, 1096u},        // last byte of row 19
      {0x0240, 0x0100, 20, std::nullopt},  // one byte further: no caret
      {0x00FF, 0x0100, 20, std::nullopt},  // below the base
      {0xFFFF, 0xFEE0, 20, 986u},          // last byte of the eighteenth row
      {0xFFFF, 0xFFF0, 20, 51u},
      {0x0000, 0xFFF0, 20, std::nullopt},  // the dump does not wrap to 0x0000
      {0x0240, 0x0100, 30, 1106u},         // row 20 of a taller pane: 55 * 20 + 6
      {0x02DF, 0x0100, 30, 1646u},         // last byte of its row 29
      {0x02E0, 0x0100, 30, std::nullopt},
      {0x0130, 0x0100, 3, std::nullopt},   // past a pane of three rows
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pcCaretIndex(c.pc, c.base, c.rows), c.index)
        << std::hex << c.pc << " " << c.base << std::dec << " " << c.rows;
  }
}

TEST(MemoryCaretIndex, AddressLabel) {
  EXPECT_EQ(addressLabel(0x0000), "ADDRESS: 0000");
  EXPECT_EQ(addressLabel(0xFEDC), "ADDRESS: FEDC");
  EXPECT_EQ(addressLabel(0x00AB), "ADDRESS: 00AB");
}

TEST(MemoryCaretIndex, SourceLineOfAnAddress) {
  auto state = std::make_unique<MachineState>();
  state->lineMap[0x0010] = 0;
  state->lineMap[0x9000] = 41;
  EXPECT_EQ(sourceLineAt(*state, 0x0010), 0u);
  EXPECT_EQ(sourceLineAt(*state, 0x9000), 41u);
  EXPECT_EQ(sourceLineAt(*state, 0x0011), std::nullopt);
}

// --- the pick ---------------------------------------------------------------------------

struct PickCase {
  const char* what;
  int x;
  int y;
  std::uint32_t base;
  int offset;
  int rows = 20;
};

class MemoryPick : public ::testing::TestWithParam<PickCase> {};

// Cells 8 pixels wide and 12 high: rows are counted every 11 pixels, columns every 8
// pixels from half a cell in, the address and its colon taking five of them.
constexpr CharacterCell kCell{8, 12};

TEST_P(MemoryPick, PicksTheByte) {
  const PickCase& c = GetParam();
  const MemoryCaret caret = pickByte(c.x, c.y, kCell, c.base, c.rows);
  EXPECT_EQ(caret.offset, c.offset);
  EXPECT_EQ(caret.address, static_cast<std::uint16_t>(c.base + static_cast<std::uint32_t>(c.offset)));
  EXPECT_EQ(caret.viewBase, c.base);
  EXPECT_FALSE(caret.scrolled);
  EXPECT_EQ(caret.characterIndex, memoryCharacterIndex(static_cast<std::uint32_t>(c.offset)));
  EXPECT_EQ(caret.position, memoryTextPosition(c.offset));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryPick,
    ::testing::Values(
        PickCase{"left of the first byte column", 0, 3 * 11 + 5, 0x0100, 48},
        PickCase{"on the address of row 7", 20, 7 * 11, 0x0100, 112},
        PickCase{"below the twentieth row", 100, 20 * 11, 0x0100, 0},
        PickCase{"far below the view", 300, 5000, 0x0100, 0},
        PickCase{"first digit of byte 5, row 2", 21 * 8 + 1, 2 * 11, 0x0100, 37},
        PickCase{"second digit of byte 5, row 2", 22 * 8 + 1, 2 * 11 + 10, 0x0100, 37},
        PickCase{"second digit of the last byte", 52 * 8 + 4, 0, 0x0100, 15},
        PickCase{"right of the last byte", 2000, 19 * 11, 0x0100, 319},
        PickCase{"above the pane, in its frame", 6 * 8 + 4, -3, 0x0100, 0},
        PickCase{"below the only row at the top of memory", 100, 5 * 11, 0xFFF0, 0},
        PickCase{"last byte of memory", 51 * 8 + 4, 0, 0xFFF0, 15},
        PickCase{"row 25 of a pane of 30 rows", 21 * 8 + 1, 25 * 11, 0x0100, 405, 30},
        PickCase{"below the last of 7 rows", 21 * 8 + 1, 7 * 11, 0x0100, 0, 7},
        PickCase{"last row of 7", 52 * 8 + 4, 6 * 11, 0x0100, 111, 7}),
    [](const ::testing::TestParamInfo<PickCase>& p) { return std::to_string(p.index); });

TEST(MemoryPickCell, DegenerateCellSizesStayInsideTheView) {
  for (CharacterCell cell : {CharacterCell{0, 0}, CharacterCell{1, 1}, CharacterCell{-4, -4}}) {
    for (int x : {-50, 0, 7, 500}) {
      for (int y : {-50, 0, 7, 500}) {
        const MemoryCaret caret = pickByte(x, y, cell, 0x0100, 20);
        ASSERT_GE(caret.offset, 0);
        ASSERT_LT(caret.offset, 320);
      }
    }
  }
}

// --- the cursor keys --------------------------------------------------------------------

struct KeyCase {
  const char* what;
  CursorKey key;
  TextPosition caret;  // line and column of the caret in the dump
  std::uint32_t base;
  std::uint32_t newBase;
  int offset;
  std::uint16_t address;
  int rows = 20;
};

class MemoryCursorKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MemoryCursorKeys, MovesTheCaret) {
  const KeyCase& c = GetParam();
  const MemoryCaret caret = moveCursor(c.key, c.caret, c.base, c.rows);
  EXPECT_EQ(caret.viewBase, c.newBase);
  EXPECT_EQ(caret.scrolled, c.newBase != c.base);
  EXPECT_EQ(caret.offset, c.offset);
  EXPECT_EQ(caret.address, c.address);
  EXPECT_EQ(caret.position, memoryTextPosition(c.offset));
  EXPECT_EQ(caret.characterIndex, memoryCharacterIndex(static_cast<std::uint32_t>(c.offset)));
}

// Byte k of a row has its first digit in column 6 + 3k.
constexpr TextPosition at(int line, int byte) { return {line, 6 + 3 * byte}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, MemoryCursorKeys,
    ::testing::Values(
        KeyCase{"right", CursorKey::Right, at(4, 2), 0x0100, 0x0100, 67, 0x0143},
        KeyCase{"left", CursorKey::Left, at(4, 2), 0x0100, 0x0100, 65, 0x0141},
        KeyCase{"up", CursorKey::Up, at(5, 3), 0x0100, 0x0100, 67, 0x0143},
        KeyCase{"down", CursorKey::Down, at(5, 3), 0x0100, 0x0100, 99, 0x0163},
        KeyCase{"left from a row's first byte", CursorKey::Left, at(2, 0), 0x0100, 0x0100, 31,
                0x011F},
        KeyCase{"right from a row's last byte", CursorKey::Right, at(1, 15), 0x0100, 0x0100, 32,
                0x0120},
        KeyCase{"second digit counts as its byte", CursorKey::Right, {3, 7}, 0x0100, 0x0100, 49,
                0x0131},
        KeyCase{"up on the first row scrolls", CursorKey::Up, at(0, 3), 0x0100, 0x00F0, 3,
                0x00F3},
        KeyCase{"down on the twentieth row scrolls", CursorKey::Down, at(19, 3), 0x1000, 0x1010,
                307, 0x1143},
        KeyCase{"up on the first row at base 0 stays", CursorKey::Up, at(0, 3), 0x0000, 0x0000,
                3, 0x0003},
        KeyCase{"left from the first byte of memory stays", CursorKey::Left, at(0, 0), 0x0000,
                0x0000, 0, 0x0000},
        KeyCase{"right from the last byte of memory stays", CursorKey::Right, at(0, 15), 0xFFF0,
                0xFFF0, 15, 0xFFFF},
        KeyCase{"down on the last row of memory stays", CursorKey::Down, at(0, 4), 0xFFF0,
                0xFFF0, 4, 0xFFF4},
        KeyCase{"down at the bottom scrolls, the byte stays", CursorKey::Down, at(19, 2),
                0xFEC0, 0xFED0, 18 * 16 + 2, 0xFFF2},
        KeyCase{"left from the first byte shown scrolls", CursorKey::Left, at(0, 0), 0x0100,
                0x00F0, 15, 0x00FF},
        KeyCase{"right from the last byte shown scrolls", CursorKey::Right, at(19, 15), 0x0100,
                0x0110, 304, 0x0240},
        KeyCase{"down on row 19 of 30 moves down", CursorKey::Down, at(19, 3), 0x1000, 0x1000,
                323, 0x1143, 30},
        KeyCase{"down on the last of 30 rows scrolls", CursorKey::Down, at(29, 3), 0x1000,
                0x1010, 467, 0x11E3, 30},
        KeyCase{"down on the last of 5 rows scrolls", CursorKey::Down, at(4, 3), 0x1000, 0x1010,
                67, 0x1053, 5},
        KeyCase{"right from the last byte of 5 rows scrolls", CursorKey::Right, at(4, 15),
                0x0100, 0x0110, 64, 0x0150, 5},
        KeyCase{"a single row scrolls both ways", CursorKey::Up, at(0, 9), 0x0100, 0x00F0, 9,
                0x00F9, 1}),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::to_string(p.index); });

TEST(MemoryCursorKeysEdges, DownAtFEC0LeavesNineteenRows) {
  const MemoryCaret caret = moveCursor(CursorKey::Down, at(19, 0), 0xFEC0, 20);
  EXPECT_EQ(caret.viewBase, 0xFED0u);
  EXPECT_EQ(memoryBytesShown(caret.viewBase, 20), 19 * 16);
}

TEST(MemoryCursorKeysEdges, CaretOffTheBytesIsHeldInsideTheView) {
  for (int rows : {1, 7, 20, 33}) {
    for (CursorKey key : {CursorKey::Left, CursorKey::Right, CursorKey::Up, CursorKey::Down}) {
      for (TextPosition p : {TextPosition{-3, -9}, TextPosition{40, 200}, TextPosition{0, 0}}) {
        const MemoryCaret caret = moveCursor(key, p, 0x0100, rows);
        ASSERT_GE(caret.offset, 0);
        ASSERT_LT(caret.offset, memoryBytesShown(caret.viewBase, rows));
      }
    }
  }
}
