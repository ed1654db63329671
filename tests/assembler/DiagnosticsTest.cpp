// The output pane's text, exactly, for every message and both report formats, and the
// line each report asks the editor to highlight.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AssemblerTestSupport.h"

namespace tavrin::test {
namespace {

constexpr CpuModel k00 = CpuModel::M6800;
constexpr CpuModel k11 = CpuModel::M6811;

struct ReportRow {
  const char* source;
  CpuModel model;
  int line;  // 1-based line of the report
  const char* message;
  const char* quoted;
};

// Each source fails with exactly one report on a line.
const ReportRow kLineReports[] = {
    {"my_label nop\n", k11, 1, "Invalid Label:", "my_label"},
    {"loop;x nop\n", k11, 1, "Invalid Label:", "loop;x"},
    {"LdAa nop\n", k00, 1, "Label can not be", "LdAa"},
    {"org nop\n", k00, 1, "Label can not be", "org"},
    {"equ nop\n", k11, 1, "Label can not be", "equ"},
    {"ldd nop\n", k11, 1, "Label can not be", "ldd"},  // LDD is a word of the M6811 only
    {"hcf nop\n", k00, 1, "Label can not be", "hcf"},
    {"a nop\nb nop\nA nop\n", k00, 3, "Label already defined:", "A"},
    {"\n\n\n\n\n\nlonely\n", k00, 7, "No Instruction Found", " "},
    {"label   \t\r\n", k00, 1, "No Instruction Found", " "},
    {"  ;indented comment\n", k00, 1, "Opcode Not Found:", ";indented"},
    {"here ;comment\n", k00, 1, "Opcode Not Found:", ";comment"},
    {" lda #5\n", k00, 1, "Invalid Opcode:", "lda"},
    {" ldd #1\n", k00, 1, "Invalid Opcode:", "ldd"},
    {" cpu 6811\n", k11, 1, "Invalid Opcode:", "cpu"},
    {" nop\n .byte\n", k00, 2, "Missing data on directive", ".byte"},
    {" .org ;none\n", k00, 1, "Missing data on directive", ".org"},
    {" ldaa\n", k00, 1, "Missing data on instruction", "ldaa"},
    {" bra ; nowhere\n", k11, 1, "Missing data on instruction", "bra"},
    {" jmp #5\n", k00, 1, "Instruction won't take immediate data", "#5"},
    {" std #5\n", k11, 1, "Instruction won't take immediate data", "#5"},
    {" bne #5\n", k00, 1, "Instruction won't take immediate data", "#5"},
    {" ldaa #5,x\n", k00, 1, "Can't mix immediate and indexed:", "#5,x"},
    {" ldaa #5,3\n", k11, 1, "Can't mix immediate and indexed:", "#5,3"},
    {" ldaa 0,y\n", k00, 1, "Invalid Index:for M6800", "0,y"},
    {" .byte 1,Y\n", k00, 1, "Invalid Index:for M6800", "1,Y"},
    {" ldaa 1,2\n", k00, 1, "Invalid Data Format:", "1,2"},
    {" jmp 1,z\n", k11, 1, "Invalid Data Format:", "1,z"},
    {" ldaa 1,\n", k11, 1, "Invalid Data Format:", "1,"},
    {" .str 5\n", k00, 1, "Invalid Data Format:", "5"},
    {" .str 1,2\n", k00, 1, "Invalid Data Format:", "1,2"},
    {" .org 1,2\n", k00, 1, "Invalid Data Format:", "1,2"},
    {" .rmb 1,2\n", k11, 1, "Invalid Data Format:", "1,2"},
    {" bra 5,x\n", k00, 1, "Invalid Indexed Data Format:", "5,x"},
    {" bsr lab,Y\n", k11, 1, "Invalid Indexed Data Format:", "lab,Y"},
    {" .byte 1,x\n", k00, 1, "Invalid Indexed Data Format:", "1,x"},
    {" .org 5,X\n", k00, 1, "Invalid Indexed Data Format:", "5,X"},
    {" .word 3,y\n", k11, 1, "Invalid Indexed Data Format:", "3,y"},
    {" .setw $10,xvalue\n", k11, 1, "Invalid Indexed Data Format:", "$10,xvalue"},
    {" .byte 1,a,3\n", k00, 1, "Can't use symbols in array", "1,a,3"},
    {" .str \"A,B\"\n", k00, 1, "Can't use symbols in array", "\"A,B"},
    {" .setw lab,5\n", k00, 1, "Can't use symbols in array", "lab,5"},
    {" .setw $FFFE,\n", k00, 1, "Value missing after", "$FFFE,"},
    {" .setb $80,   ; nothing\n", k11, 1, "Value missing after", "$80,"},
    {" ldaa #300\n", k00, 1, "Value out of Range:", "#300"},
    {" ldaa #-129\n", k11, 1, "Value out of Range:", "#-129"},
    {" ldx #65536\n", k00, 1, "Value out of Range:", "#65536"},
    {" ldy #-32769\n", k11, 1, "Value out of Range:", "#-32769"},
    {" ldaa 65536\n", k00, 1, "Value out of Range:", "65536"},
    {" ldaa -32769\n", k00, 1, "Value out of Range:", "-32769"},
    {" ldaa 4294967295\n", k00, 1, "Value out of Range:", "4294967295"},
    {" .byte 4294967041\n", k11, 1, "Value out of Range:", "4294967041"},
    {" ldaa 256,x\n", k00, 1, "Value out of Range:", "256"},
    {" ldaa -129,y\n", k11, 1, "Value out of Range:", "-129"},
    {" bra 256\n", k00, 1, "Value out of Range:", "256"},
    {" .byte 1,2,300\n", k00, 1, "Value out of Range:", "1,2,300"},
    {" .byte -129\n", k00, 1, "Value out of Range:", "-129"},
    {" .word 65536\n", k00, 1, "Value out of Range:", "65536"},
    {" .word 1,-32769\n", k11, 1, "Value out of Range:", "1,-32769"},
    {" .org 65536\n", k00, 1, "Value out of Range:", "65536"},
    {" .rmb 65536\n", k00, 1, "Value out of Range:", "65536"},
    {" .rmb -1\n", k11, 1, "Value out of Range:", "-1"},
    {" .setb $80,256\n", k00, 1, "Value out of Range:", "256"},
    {" .setw 70000,1\n", k00, 1, "Value out of Range:", "70000,1"},
    {" .byte #lab\n", k00, 1, "Can't use # in directives:", "lab"},
    {" .str #abc\n", k00, 1, "Can't use # in directives:", "abc"},
    {"size .equ later\nlater nop\n", k00, 1, "Can't forward reference constant symbols:", "later"},
    // A name that is used before but not yet defined is a forward reference too.
    {" ldaa later\nsize .equ later\nlater nop\n", k00, 2,
     "Can't forward reference constant symbols:", "later"},
    {" .byte label\nlabel nop\n", k00, 1, "Can't use symbol in this directive:", "label"},
    {" .org *\n", k11, 1, "Can't use symbol in this directive:", "*"},
    {" .cpu m6811\n", k00, 1, "Can't use symbol in this directive:", "m6811"},
    {" .org $100\n nop\n .org $50\n", k00, 3, "Backward Reference not permitted:", "$50"},
    {" .org -1\n", k00, 1, "Backward Reference not permitted:", "-1"},
    {" .equ 5\n", k00, 1, "No label for", "5"},
    {" = *\n", k11, 1, "No label for", "*"},
    // Bytes that would be placed at 0x10000 or beyond.
    {" .org $FFFF\n ldaa #1\n", k00, 2, "Address out of Range:", "ldaa"},
    {" .org $FFFE\n nop\n nop\n nop\n", k00, 4, "Address out of Range:", "nop"},
    {" .org $FFFE\n ldy #1\n", k11, 2, "Address out of Range:", "ldy"},
    {" .org $FFFF\n .word 1\n", k00, 2, "Address out of Range:", ".word"},
    {" .org $FFFE\n .byte 1,2,3\n", k11, 2, "Address out of Range:", ".byte"},
    {" .org $FFFD\n .str \"ABC\"\n", k00, 2, "Address out of Range:", ".str"},
    {" .org $FFFF\n .rmb 2\n", k00, 2, "Address out of Range:", ".rmb"},
    {" .setw $FFFF,1\n", k00, 1, "Address out of Range:", ".setw"},
};

TEST(Diagnostics, LineReports) {
  for (const ReportRow& r : kLineReports) {
    const Assembled a = assembleText(r.source, r.model);
    SCOPED_TRACE(r.source);
    EXPECT_FALSE(a.result.success);
    EXPECT_EQ(a.result.output, std::string(kStart) + lineReport(r.line, r.message, r.quoted));
    EXPECT_EQ(a.result.selectLine, r.line - 1);
    EXPECT_TRUE(a.result.listing.empty());
  }
}

TEST(Diagnostics, InvalidCharacterQuotesTheRestOfTheSource) {
  const char* source = " nop\n1abc def\n nop\n ldaa #5\n";
  const Assembled a = assembleText(source, k00);
  EXPECT_EQ(a.result.output,
            std::string(kStart) + lineReport(2, "Invalid Character:", "1abc def\n nop\n ldaa #5\n"));
  EXPECT_EQ(a.result.selectLine, 1);
  for (const char* bad : {".org $10\n", "$10\n", "_x nop\n", "\x80 nop\n"}) {
    const Assembled b = assembleText(bad, k11);
    EXPECT_EQ(b.result.output, std::string(kStart) + lineReport(1, "Invalid Character:", bad));
  }
}

TEST(Diagnostics, LongQuotesAreCut) {
  // The rest of a long source after an invalid character, and an overlong label.
  const std::string tail = "9" + std::string(5000, 'x') + "\n nop\n";
  const Assembled a = assembleText(" nop\n" + tail, k00);
  EXPECT_EQ(a.result.output, std::string(kStart) + lineReport(2, "Invalid Character:",
                                                              tail.substr(0, 1000) + "..."));
  const std::string label = std::string(1000, 'a') + "_";
  const Assembled b = assembleText(label + " nop\n", k11);
  EXPECT_EQ(b.result.output,
            std::string(kStart) + lineReport(1, "Invalid Label:", label.substr(0, 1000) + "..."));
}

TEST(Diagnostics, LeadingByteOrderMarkIsNoCharacter) {
  const Assembled a = assembleText("\xEF\xBB\xBFstart nop\n", k00);
  EXPECT_TRUE(a.result.success) << a.result.output;
  EXPECT_EQ(a.state->memory[0], 0x01);
  // Anywhere else those bytes are what they always were.
  const Assembled b = assembleText(" nop\n\xEF\xBB\xBF nop\n", k00);
  EXPECT_EQ(b.result.output, std::string(kStart) + lineReport(2, "Invalid Character:", "\xEF\xBB\xBF nop\n"));
}

TEST(Diagnostics, CleanSourceReportsNothing) {
  const Assembled a = assembleText(" nop\n", k00);
  EXPECT_TRUE(a.result.success);
  EXPECT_EQ(a.result.output, kClean);
  EXPECT_EQ(a.result.selectLine, std::nullopt);
}

TEST(Diagnostics, WarningsDoNotEndTheAssembly) {
  // An inherent instruction ignores any operand, an indexed one included.
  const Assembled a = assembleText(" nop\n nop\n nop 5\n tab x\n\n inx 0,y\n", k00);
  EXPECT_TRUE(a.result.success);
  EXPECT_EQ(a.result.output, std::string(kStart) +
                                 lineReport(3, "Data ignored: Inherent instruction", "nop") +
                                 lineReport(4, "Data ignored: Inherent instruction", "tab") +
                                 lineReport(6, "Data ignored: Inherent instruction", "inx") +
                                 "\r\nSyntax Check: OK\r\n");
  EXPECT_EQ(a.result.selectLine, 5);
  EXPECT_EQ(bytesAt(*a.state, 0, 6),
            (std::vector<std::uint8_t>{0x01, 0x01, 0x01, 0x16, 0x08, 0x00}));

  // A warning before an error stays in the pane.
  const Assembled b = assembleText(" inx 1\n ldaa\n", k11);
  EXPECT_FALSE(b.result.success);
  EXPECT_EQ(b.result.output, std::string(kStart) +
                                 lineReport(1, "Data ignored: Inherent instruction", "inx") +
                                 lineReport(2, "Missing data on instruction", "ldaa"));
  EXPECT_EQ(b.result.selectLine, 1);
}

TEST(Diagnostics, UndefinedLabelHasNoLineNumber) {
  struct Row {
    const char* source;
    const char* name;
  };
  const Row rows[] = {
      {" ldaa missing\n", "missing"},
      {" ldaa first\n jmp second\n", "second"},  // only the name created last
      {" ldaa first\n jmp second\n ldab first\n", "second"},
      {" ldaa #0X1F\n", "0X1F"},      // not a number: 0x needs a lower-case x
      {" ldaa $10000\n", "$10000"},   // five hex digits make a name
      {" ldaa 1-2,x\n", "1-2"},
      {" .setw $FFFE,start\n", "start"},
      {" bra loop\nloop: nop\n", "loop"},  // the colon is part of the label
  };
  for (const Row& r : rows) {
    const Assembled a = assembleText(r.source, k11);
    SCOPED_TRACE(r.source);
    EXPECT_FALSE(a.result.success);
    EXPECT_EQ(a.result.output, std::string(kStart) + plainReport("Undefined Label:", r.name));
    EXPECT_EQ(a.result.selectLine, -2);
  }
}

TEST(Diagnostics, BranchOutOfRangeReplacesThePane) {
  struct Row {
    const char* source;
    CpuModel model;
    const char* message;
  };
  const Row rows[] = {
      {" bra far\n .rmb 198\nfar nop\n", k00,
       "BRA far: Relative Address of 198 out of Range [-128..127]"},
      {" nop 1\n bne far\n .rmb 128\nfar nop\n", k00,
       "BNE far: Relative Address of 128 out of Range [-128..127]"},
      {"back nop\n .rmb 200\n bsr back\n", k11,
       "BSR back: Relative Address of -203 out of Range [-128..127]"},
      {"\n bra 200\n", k00, "BRA j*p_2: Relative Address of 200 out of Range [-128..127]"},
      {" brn -200\n", k11, "??? j*p_1: Relative Address of -202 out of Range [-128..127]"},
  };
  for (const Row& r : rows) {
    const Assembled a = assembleText(r.source, r.model);
    SCOPED_TRACE(r.source);
    EXPECT_FALSE(a.result.success);
    EXPECT_EQ(a.result.output, plainReport(r.message, " "));
    EXPECT_EQ(a.result.selectLine, -2);
  }
}

}  // namespace
}  // namespace tavrin::test
