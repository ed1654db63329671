// Finding a board: the built-in ones by name, installed board files, a board file by its
// path with its ROM files beside it, and the messages when there is none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardRegistry.h"
#include "tests/support/TempFolder.h"

namespace tavrin::board {
namespace {

TEST(BoardRegistry, ListsTheBuiltInBoardsTeachingFirst) {
  const std::vector<BoardSummary> boards = builtInBoards();
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_EQ(boards[0].name, "teaching");
  EXPECT_EQ(boards[0].description, teachingBoard().description);
  EXPECT_EQ(boards[1].name, "6800-kit");
  EXPECT_FALSE(boards[1].description.empty());
}

TEST(BoardRegistry, EveryBuiltInBoardReadsByItsNameInAnyCase) {
  for (const char* name : {"teaching", "TEACHING", "6800-kit", "6800-KIT"}) {
    std::string error;
    const auto board = findBoard(name, {}, error);
    ASSERT_TRUE(board) << name << ": " << error;
  }
  std::string error;
  const auto kit = findBoard("6800-kit", {}, error);
  ASSERT_TRUE(kit) << error;
  // The monitor's ROM came with the program: 512 bytes from $E000 up to $FFFF.
  ASSERT_FALSE(kit->ranges.empty());
  const MemoryRange& rom = kit->ranges.back();
  EXPECT_EQ(rom.kind, MemoryKind::Rom);
  EXPECT_EQ(rom.first, 0xE000);
  EXPECT_EQ(rom.last, 0xFFFF);
  EXPECT_EQ(rom.bytes.size(), 512u);
}

TEST(BoardRegistry, FindsInstalledBoardsAfterTheBuiltInOnes) {
  const test::TempFolder folder("boards");
  folder.file("Lab.toml", "name = \"lab\"\ncpu = \"mc68hc11\"\n");
  folder.file("teaching.toml", "name = \"not-the-teaching-board\"\ncpu = \"any\"\n");
  std::string error;
  const auto lab = findBoard("lab", {folder.path("")}, error);
  ASSERT_TRUE(lab) << error;
  EXPECT_EQ(lab->cpu, CpuModel::MC68HC11);
  const auto teaching = findBoard("teaching", {folder.path("")}, error);
  ASSERT_TRUE(teaching) << error;
  EXPECT_EQ(teaching->name, "teaching");

  EXPECT_FALSE(findBoard("z80-kit", {folder.path(""), folder.path("gone")}, error));
  EXPECT_EQ(error, "unknown board \"z80-kit\" (boards: teaching, 6800-kit, Lab)");
  EXPECT_FALSE(findBoard("x", {}, error));
  EXPECT_EQ(error, "unknown board \"x\" (boards: teaching, 6800-kit)");
}

TEST(BoardRegistry, ReadsABoardFileByItsPathWithItsRomBesideIt) {
  const test::TempFolder folder("board-path");
  folder.file("mon.s19", "S108E0008EA04220FB8C\n");
  const std::string path =
      folder.file("lab.toml",
                  "name = \"lab\"\ncpu = \"mc6800\"\n[[memory]]\nfirst = 0xE000\nlast = 0xE0FF\nkind = \"rom\"\n"
                  "srec = \"mon.s19\"\n");
  std::string error;
  const auto board = findBoard(path, {}, error);
  ASSERT_TRUE(board) << error;
  EXPECT_EQ(board->ranges[0].bytes[0], 0x8E);

  EXPECT_FALSE(findBoard("missing/lab.toml", {}, error));
  EXPECT_EQ(error, "cannot read board file \"missing/lab.toml\": No such file or directory");
  const std::string broken = folder.file("broken.toml", "name = \"lab\"\n");
  EXPECT_FALSE(findBoard(broken, {}, error));
  EXPECT_EQ(error, broken + " line 1: the board has no \"cpu\"");
}

}  // namespace
}  // namespace tavrin::board
