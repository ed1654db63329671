// `tavrin-cli disasm`: ADDR: BYTES  TEXT lines, the bytes in the room of the longest
// instruction (five bytes), the text as this assembler writes it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/CliSupport.h"

using tavrin::test::cli;
using tavrin::test::lines;
using tavrin::test::ProcessResult;
using tavrin::test::TempFile;

namespace {

// "0100: CE 12 34        ldx #$1234": the bytes padded to 14 characters, two blanks.
std::string row(const std::string& address, const std::string& bytes, const std::string& text) {
  return address + ": " + bytes + std::string(14 - bytes.size() + 2, ' ') + text;
}

// 0100: LDX #$1234 / 0103: LDAA 5,X / 0105: data 4C 01 / 0107: LDY #$10 / 010B: BRA 0100
const char* const kProgram =
    "        .org $100\n"
    "start   ldx #$1234\n"
    "        ldaa 5,x\n"
    "        .byte $4C,1\n"
    "        ldy #$10\n"
    "        bra start\n"
    "        .setw $FFFE,start\n";

}  // namespace

TEST(Disasm, ListsTheProgramsInstructionsFromTheLineMap) {
  TempFile source(kProgram);
  const ProcessResult p = cli({"disasm", source.path()});
  EXPECT_EQ(p.status, 0) << p.err;
  const std::vector<std::string> expected = {
      row("0100", "CE 12 34", "ldx #$1234"),
      row("0103", "A6 05", "ldaa $05,x"),
      row("0107", "18 CE 00 10", "ldy #$0010"),
      row("010B", "20 F3", "bra $0100"),
  };
  EXPECT_EQ(lines(p.out), expected);
}

TEST(Disasm, DecodesARangeStraightThrough) {
  TempFile source(kProgram);
  // The data bytes are read as the instructions they would be; the last instruction
  // starts at --to.
  const ProcessResult p = cli({"disasm", "--from", "$103", "--to", "$107", source.path()});
  EXPECT_EQ(p.status, 0) << p.err;
  const std::vector<std::string> expected = {
      row("0103", "A6 05", "ldaa $05,x"),
      row("0105", "4C", "inca"),
      row("0106", "01", "nop"),
      row("0107", "18 CE 00 10", "ldy #$0010"),
  };
  EXPECT_EQ(lines(p.out), expected);
}

TEST(Disasm, ReadsAMemoryImageUpToTheEndOfMemory) {
  std::string image(65536, '\0');
  image[0xFFFC] = '\x18';  // INY
  image[0xFFFD] = '\x08';
  image[0xFFFE] = '\x4C';  // INCA
  image[0xFFFF] = '\x01';  // NOP
  TempFile file(image, ".bin");
  const ProcessResult p = cli({"disasm", "--image", file.path(), "--from", "$FFFC"});
  EXPECT_EQ(p.status, 0) << p.err;
  const std::vector<std::string> expected = {
      row("FFFC", "18 08", "iny"),
      row("FFFE", "4C", "inca"),
      row("FFFF", "01", "nop"),
  };
  EXPECT_EQ(lines(p.out), expected);
}

TEST(Disasm, AProgramThatDoesNotAssembleIsReported) {
  TempFile source("        nop\n        frob\n");
  const ProcessResult p = cli({"disasm", source.path()});
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.out, "Assembling program... \nSyntax Error at line 2: Invalid Opcode: 'frob'\n");
}
