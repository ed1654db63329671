#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ReferenceText.h"
#include "views/ProgrammingReference.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

const std::vector<std::string>& lines() {
  static const std::vector<std::string> all = referenceLines();
  return all;
}

const std::string& line(int n) { return lines().at(static_cast<std::size_t>(n)); }

// Whether `text` stands in the middle of the line, give or take one blank.
bool centred(const std::string& l, const std::string& text) {
  const std::size_t at = l.find(text);
  if (at == std::string::npos) return false;
  const std::size_t right = l.size() - at - text.size();
  return trimmed(l) == text && (at == right || at + 1 == right || at == right + 1);
}

int lineStarting(const std::string& prefix, int from, int to) {
  for (int i = from; i <= to; ++i) {
    if (line(i).rfind(prefix, 0) == 0) return i;
  }
  return -1;
}

}  // namespace

TEST(ReferenceLayout, OneHundredNinetyThreeLinesOfFiftyTwo) {
  ASSERT_EQ(lines().size(), 193u);
  for (int i = 0; i < 192; ++i) EXPECT_EQ(line(i).size(), 52u) << "line " << i;
  const std::string_view text = programmingReference();
  EXPECT_EQ(text.size(), 192u * 54u + line(192).size());
  EXPECT_EQ(text.find('\n'), 53u);
  EXPECT_EQ(text.data()[text.size()], '\0');  // stored with a terminating zero
  EXPECT_EQ(text.find('\t'), std::string_view::npos);
}

TEST(ReferenceLayout, LinePStartsAtByteFiftyFourP) {
  const std::string_view text = programmingReference();
  for (int p = 0; p < 193; ++p) {
    ASSERT_EQ(std::string(text.substr(static_cast<std::size_t>(p) * 54, line(p).size())), line(p))
        << p;
    if (p < 192) {
      ASSERT_EQ(text.substr(static_cast<std::size_t>(p) * 54 + 52, 2), "\r\n") << p;
    }
  }
}

TEST(ReferenceLayout, ClosingLineIsDotsAndTheSymbolNote) {
  const std::string& last = line(192);
  EXPECT_EQ(last.substr(0, 54), std::string(54, '.'));
  EXPECT_EQ(last.substr(54, 5), "Note:");
  EXPECT_GT(last.size(), 59u);
  EXPECT_EQ(last.find("256"), std::string::npos);  // the symbol table has no such limit
  EXPECT_NE(last.find("ymbol"), std::string::npos);
  EXPECT_FALSE(programmingReference().ends_with("\r\n"));
}

TEST(ReferenceLayout, Scrolling) {
  const std::string_view text = programmingReference();
  EXPECT_EQ(referenceFrom(0), text);
  EXPECT_EQ(referenceFrom(0).substr(0, 52), std::string(52, '='));
  // Position 174, the largest thumb position with a page of 20, shows lines 174 to 192.
  const std::string_view at174 = referenceFrom(174);
  EXPECT_EQ(std::string(at174.substr(0, 52)), line(174));
  EXPECT_EQ(std::count(at174.begin(), at174.end(), '\n'), 18);
  EXPECT_TRUE(at174.ends_with(line(192)));
  // Position 193 leaves the tail of the last line: its note.
  EXPECT_EQ(std::string(referenceFrom(193)), line(192).substr(54));
  EXPECT_EQ(referenceOffset(193), 193u * 54u);
  EXPECT_EQ(referenceOffset(10), 540u);
  // Positions outside the bar are held to its ends.
  EXPECT_EQ(referenceFrom(-1), text);
  EXPECT_EQ(referenceFrom(500), referenceFrom(193));
}

TEST(ReferenceLayout, TitleBoxes) {
  for (int n : {0, 2, 58, 60}) EXPECT_EQ(line(n), std::string(52, '=')) << n;
  EXPECT_TRUE(centred(line(1), "Programming Reference")) << line(1);
  EXPECT_TRUE(centred(line(59), "Instruction Reference")) << line(59);
}

TEST(ReferenceLayout, StatementFields) {
  const int form = lineStarting("  [Label] Operation  [operand] [comment]", 4, 19);
  EXPECT_GE(form, 4);
  EXPECT_GE(lineStarting("Label", 4, 19), 4);
  EXPECT_GE(lineStarting("Operation", 4, 19), 4);
  EXPECT_GE(lineStarting("Operand", 4, 19), 4);
  EXPECT_GE(lineStarting("Comment", 4, 19), 4);
  EXPECT_GE(lineStarting(";", 4, 19), 4);  // the full-line comment example, in column 1
}

TEST(ReferenceLayout, DirectivesInTheirOrder) {
  EXPECT_NE(line(21).find("Directives"), std::string::npos);
  for (const char* column : {"Tag", "Description", "Example"}) {
    EXPECT_NE(line(22).find(column), std::string::npos) << column;
  }
  const char* const tags[] = {".org", ".equ", ".setw", ".setb", ".rmb", ".byte",
                              ".word", ".str", ".stb", ".stw", ".fcc", ".end"};
  int previous = 21;
  for (const char* tag : tags) {
    const int at = lineStarting(std::string(tag) + " ", previous + 1, 38);
    EXPECT_GT(at, previous) << tag;
    if (at > previous) previous = at;
  }
  EXPECT_NE(line(lineStarting(".org ", 22, 38)).find(".org $200"), std::string::npos);
  EXPECT_NE(line(lineStarting(".setw ", 22, 38)).find(".setw $FFFE,10"), std::string::npos);
  EXPECT_NE(line(lineStarting(".str ", 22, 38)).find(".str \"text\""), std::string::npos);
  EXPECT_EQ(line(38).substr(0, 5), ".end ");
}

TEST(ReferenceLayout, NumberFormats) {
  EXPECT_NE(line(40).find("Number"), std::string::npos);
  for (const char* column : {"Prefix", "Description", "Example"}) {
    EXPECT_NE(line(41).find(column), std::string::npos) << column;
  }
  struct Row {
    int line;
    char prefix;
    const char* example;
  };
  const Row rows[] = {{43, 'n', "320"}, {44, '$', "$240"}, {45, '%', "%0110101"}, {46, '\'', "'m"}};
  for (const Row& r : rows) {
    EXPECT_EQ(line(r.line)[0], r.prefix) << r.line;
    EXPECT_NE(line(r.line).find(r.example), std::string::npos) << r.line;
  }
  EXPECT_NE(line(43).find("decimal"), std::string::npos);
  EXPECT_NE(line(44).find("hexadecimal"), std::string::npos);
  EXPECT_NE(line(45).find("binary"), std::string::npos);
  EXPECT_NE(line(46).find("character"), std::string::npos);
}

TEST(ReferenceLayout, OperandFormats) {
  EXPECT_NE(line(48).find("Operand"), std::string::npos);
  const std::size_t ref = line(49).find("REF");
  ASSERT_NE(ref, std::string::npos);
  for (const char* column : {"Format", "Description", "Examples"}) {
    EXPECT_NE(line(49).find(column), std::string::npos) << column;
  }
  struct Row {
    const char* example;
    const char* letters;
  };
  const Row rows[] = {{"clra", "H"},   {"ldaa #4", "I"}, {"bra 10", "R"},
                      {"ldaa 4 ", "D,E"}, {"ldaa 4,x", "X"}};
  for (const Row& r : rows) {
    const auto at = std::find_if(lines().begin() + 51, lines().begin() + 57,
                                 [&](const std::string& l) { return l.find(r.example) != std::string::npos; });
    ASSERT_NE(at, lines().begin() + 57) << r.example;
    EXPECT_EQ(trimmed(at->substr(ref)), r.letters) << r.example;
  }
  EXPECT_NE(line(55).find("ldaa label"), std::string::npos);
}

TEST(ReferenceLayout, FlagLegendBracketsEachFlagToItsName) {
  const std::string& head = line(62);
  EXPECT_EQ(head.rfind("Status Flags:", 0), 0u);
  const std::pair<char, const char*> flags[] = {{'C', "Carry-Borrow"}, {'V', "Overflow"},
                                                {'Z', "Zero"},         {'N', "Negative"},
                                                {'I', "Interrupt Mask"}, {'H', "Half Carry"}};
  for (const auto& [letter, name] : flags) {
    const std::size_t column = head.find(std::string("  ") + letter) + 2;
    const auto at = std::find_if(lines().begin() + 63, lines().begin() + 70,
                                 [&](const std::string& l) { return l.find(name) != std::string::npos; });
    ASSERT_NE(at, lines().begin() + 70) << name;
    EXPECT_EQ((*at)[column], '+') << name;  // the bracket bends off under its letter
    EXPECT_EQ(at->find('+'), column) << name;
  }
}

TEST(ReferenceLayout, TableHeaderAndColumns) {
  const std::string& header = line(71);
  EXPECT_NE(header.find("Mnemonic"), std::string::npos);
  EXPECT_NE(header.find("Operation"), std::string::npos);
  EXPECT_EQ(header.substr(41, 4), "Mode");
  EXPECT_EQ(header.substr(46), "Status");
  for (const ReferenceRow& row : referenceRows()) {
    const std::string& l = line(row.line);
    EXPECT_EQ(l.substr(6, row.mnemonic.size()), row.mnemonic) << row.line;
    EXPECT_EQ(l[12 - 1], ' ') << row.line;
    EXPECT_NE(l[12], ' ') << row.line;  // the operation starts in column 12
    EXPECT_EQ(l[45], ' ') << row.line;
    EXPECT_EQ(row.status.find_first_not_of("-*01"), std::string::npos) << row.line;
    EXPECT_EQ(row.modes.find_first_not_of(" HRIDXE"), std::string::npos) << row.line;
    EXPECT_NE(trimmed(row.modes), "") << row.line;
  }
}

TEST(ReferenceLayout, GroupsAndRowsInTheirOrder) {
  struct Group {
    const char* name;
    std::vector<std::string> rows;
  };
  const Group groups[] = {
      {"Branch and Jump", {"BRA", "BCS", "BCC", "BMI", "BPL", "BVS", "BVC", "BEQ", "BNE", "BLT",
                           "BLE", "BGE", "BGT", "BLS", "BHI", "BSR", "JSR", "JMP", "RTS"}},
      {"Accumulator Only", {"ASLz", "ASRz", "LSRz", "ROLz", "RORz", "CLRz", "COMz", "DECz",
                            "INCz", "NEGz", "PSHz", "PULz", "TSTz", "ABA", "CBA", "DAA", "SBA",
                            "TAB", "TBA"}},
      {"Memory Reference", {"LDAz", "STAz", "ADCz", "ADDz", "SBCz", "SUBz", "BITz", "ANDz",
                            "EORz", "ORAz", "CMPz", "ASL", "ASR", "LSR", "ROL", "ROR", "CLR",
                            "COM", "DEC", "INC", "NEG", "TST"}},
      {"Stack and Index", {"CPX", "DES", "DEX", "INS", "INX", "LDS", "LDX", "STS", "STX", "TSX",
                           "TXS"}},
      {"Status Flags", {"CLC", "CLV", "CLI", "SEC", "SEV", "SEI", "TAP", "TPA"}},
      {"Miscellaneous", {"NOP", "WAI", "RTI", "SWI"}},
      {"Undocumented", {"NBA", "HCF"}},
      {"M6811 Specific", {"IDIV", "FDIV", "INY", "DEY", "LSRD", "ASLD", "STY", "STD", "LDD",
                          "LDY", "CPD", "CPY", "ABX", "ABY", "MUL", "PSHX", "PSHY", "PULX",
                          "PULY", "ADDD", "XGDX", "XGDY", "TSY", "TYS"}},
  };
  const std::vector<ReferenceRow> rows = referenceRows();
  std::size_t next = 0;
  for (const Group& g : groups) {
    for (const std::string& mnemonic : g.rows) {
      ASSERT_LT(next, rows.size()) << mnemonic;
      EXPECT_EQ(rows[next].group, g.name) << mnemonic;
      EXPECT_EQ(rows[next].mnemonic, mnemonic);
      ++next;
    }
  }
  EXPECT_EQ(next, rows.size());

  // Every line of the table is a header, a group line, a pair note or a row.
  int groupLines = 0;
  int pairNotes = 0;
  for (int i = 73; i <= 191; ++i) {
    const std::string& l = line(i);
    if (isGroupLine(l)) {
      ++groupLines;
      const std::size_t dashes = l.find(" -") + 1;  // from after the name to the modes
      EXPECT_EQ(l.substr(dashes, 41 - dashes), std::string(41 - dashes, '-')) << i;
      EXPECT_EQ(l.substr(41, 5), "     ") << i;
      if (l.rfind("Accumulator Only", 0) == 0 || l.rfind("Memory Reference", 0) == 0) {
        EXPECT_EQ(trimmed(line(i + 1)), "NEMz can be either NEMA or NEMB") << i;
      }
    } else if (trimmed(l) == "NEMz can be either NEMA or NEMB") {
      ++pairNotes;
    } else {
      EXPECT_TRUE(isRowLine(l)) << i << ": " << l;
    }
  }
  EXPECT_EQ(groupLines, 8);
  EXPECT_EQ(pairNotes, 2);
  EXPECT_TRUE(isGroupLine(line(73)));
}

TEST(ReferenceLayout, TellingRows) {
  auto row = [](const std::string& mnemonic) {
    for (const ReferenceRow& r : referenceRows()) {
      if (r.mnemonic == mnemonic) return r;
    }
    ADD_FAILURE() << "no row " << mnemonic;
    return ReferenceRow{};
  };
  EXPECT_NE(row("WAI").operation.find("Wait for key press"), std::string::npos);
  EXPECT_NE(row("NBA").operation.find("AND accumulators"), std::string::npos);
  EXPECT_EQ(row("HCF").operation, "Halt and catch fire");
  EXPECT_NE(row("TSX").operation.find("X <- SP + 1"), std::string::npos);
  EXPECT_NE(row("TXS").operation.find("SP <- X - 1"), std::string::npos);
  EXPECT_NE(row("TSY").operation.find("Y <- SP + 1"), std::string::npos);
  EXPECT_NE(row("TYS").operation.find("SP <- Y - 1"), std::string::npos);
  EXPECT_NE(row("ABA").operation.find("[A <- A + B]"), std::string::npos);
  EXPECT_EQ(row("TAP").status, "******");
  const std::pair<const char*, const char*> conditions[] = {
      {"BCS", "[C=1]"}, {"BCC", "[C=0]"}, {"BMI", "[N=1]"}, {"BPL", "[N=0]"},
      {"BVS", "[V=1]"}, {"BVC", "[V=0]"}, {"BEQ", "[Z=1]"}, {"BNE", "[Z=0]"},
      {"BLT", "(signed)"}, {"BLE", "(signed)"}, {"BGE", "(signed)"}, {"BGT", "(signed)"},
      {"BLS", "(unsigned)"}, {"BHI", "(unsigned)"}};
  for (const auto& [mnemonic, condition] : conditions) {
    EXPECT_NE(row(mnemonic).operation.find(condition), std::string::npos) << mnemonic;
  }
}
