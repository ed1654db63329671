// Every mnemonic in every addressing mode it accepts, on each model that accepts it.
// The codes are copied from the published MC6800 and MC68HC11 opcode maps (a prefix in
// the high byte), plus this system's documented departures: the immediate forms of
// STAA, STAB, STS, STX and STY, NBA, STOP assembling like STX, the bit instructions as
// their single code byte, and HCF.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AssemblerTestSupport.h"

namespace tavrin::test {
namespace {

enum Models { Only6800 = 1, Only6811 = 2, Both = 3 };

bool covers(Models models, CpuModel m) {
  return (models & (m == CpuModel::M6800 ? Only6800 : Only6811)) != 0;
}

std::vector<std::uint8_t> withPrefix(int code) {
  std::vector<std::uint8_t> bytes;
  if (code > 0xFF) bytes.push_back(static_cast<std::uint8_t>(code >> 8));
  bytes.push_back(static_cast<std::uint8_t>(code));
  return bytes;
}

// Assembles one indented line at address 0 and checks that exactly `expected` came out.
void expectLine(const std::string& line, CpuModel model, const std::vector<std::uint8_t>& expected,
                bool warns = false) {
  const Assembled a = assembleText(" " + line + "\n", model);
  SCOPED_TRACE(line + " on " + modelName(model));
  ASSERT_TRUE(a.result.success) << a.result.output;
  EXPECT_EQ(allListedBytes(a.result), expected);
  EXPECT_EQ(bytesAt(*a.state, 0, expected.size()), expected);
  EXPECT_EQ(a.result.output.find("Data ignored: Inherent instruction") != std::string::npos, warns)
      << a.result.output;
}

void expectError(const std::string& line, CpuModel model, std::string_view message) {
  const Assembled a = assembleText(" " + line + "\n", model);
  SCOPED_TRACE(line + " on " + modelName(model));
  EXPECT_FALSE(a.result.success);
  EXPECT_NE(a.result.output.find(message), std::string::npos) << a.result.output;
}

// Instructions without operand.
struct InherentRow {
  const char* mnemonic;
  Models models;
  int code;
};

constexpr InherentRow kInherent[] = {
    {"nop", Both, 0x01},   {"tap", Both, 0x06},   {"tpa", Both, 0x07},   {"inx", Both, 0x08},
    {"dex", Both, 0x09},   {"clv", Both, 0x0A},   {"sev", Both, 0x0B},   {"clc", Both, 0x0C},
    {"sec", Both, 0x0D},   {"cli", Both, 0x0E},   {"sei", Both, 0x0F},   {"sba", Both, 0x10},
    {"cba", Both, 0x11},   {"nba", Both, 0x14},   {"tab", Both, 0x16},   {"tba", Both, 0x17},
    {"daa", Both, 0x19},   {"aba", Both, 0x1B},   {"tsx", Both, 0x30},   {"ins", Both, 0x31},
    {"pula", Both, 0x32},  {"pulb", Both, 0x33},  {"des", Both, 0x34},   {"txs", Both, 0x35},
    {"psha", Both, 0x36},  {"pshb", Both, 0x37},  {"rts", Both, 0x39},   {"rti", Both, 0x3B},
    {"wai", Both, 0x3E},   {"swi", Both, 0x3F},
    {"nega", Both, 0x40},  {"coma", Both, 0x43},  {"lsra", Both, 0x44},  {"rora", Both, 0x46},
    {"asra", Both, 0x47},  {"asla", Both, 0x48},  {"rola", Both, 0x49},  {"deca", Both, 0x4A},
    {"inca", Both, 0x4C},  {"tsta", Both, 0x4D},  {"clra", Both, 0x4F},
    {"negb", Both, 0x50},  {"comb", Both, 0x53},  {"lsrb", Both, 0x54},  {"rorb", Both, 0x56},
    {"asrb", Both, 0x57},  {"aslb", Both, 0x58},  {"rolb", Both, 0x59},  {"decb", Both, 0x5A},
    {"incb", Both, 0x5C},  {"tstb", Both, 0x5D},  {"clrb", Both, 0x5F},
    {"hcf", Only6800, 0x9D},
    {"idiv", Only6811, 0x02}, {"fdiv", Only6811, 0x03}, {"lsrd", Only6811, 0x04},
    {"asld", Only6811, 0x05}, {"pulx", Only6811, 0x38}, {"abx", Only6811, 0x3A},
    {"pshx", Only6811, 0x3C}, {"mul", Only6811, 0x3D},  {"xgdx", Only6811, 0x8F},
    {"iny", Only6811, 0x1808},  {"dey", Only6811, 0x1809},  {"tsy", Only6811, 0x1830},
    {"tys", Only6811, 0x1835},  {"puly", Only6811, 0x1838}, {"aby", Only6811, 0x183A},
    {"pshy", Only6811, 0x183C}, {"xgdy", Only6811, 0x188F},
    // The bit instructions are their direct-column code byte alone; the program
    // supplies the mask, address and offset as data.
    {"brset", Only6811, 0x12}, {"brclr", Only6811, 0x13}, {"bset", Only6811, 0x14},
    {"bclr", Only6811, 0x15},
};

// Branches; a number written after one is the offset itself.
struct BranchRow {
  const char* mnemonic;
  Models models;
  int code;
};

constexpr BranchRow kBranches[] = {
    {"bra", Both, 0x20}, {"bhi", Both, 0x22}, {"bls", Both, 0x23}, {"bcc", Both, 0x24},
    {"bcs", Both, 0x25}, {"bne", Both, 0x26}, {"beq", Both, 0x27}, {"bvc", Both, 0x28},
    {"bvs", Both, 0x29}, {"bpl", Both, 0x2A}, {"bmi", Both, 0x2B}, {"bge", Both, 0x2C},
    {"blt", Both, 0x2D}, {"bgt", Both, 0x2E}, {"ble", Both, 0x2F}, {"bsr", Both, 0x8D},
    {"brn", Only6811, 0x21},
};

// Instructions with a memory operand: the code of each mode, -1 where the mode does not
// exist. `wide`: the immediate operand is 16 bits. Without a direct form, a one-byte
// address is assembled extended.
struct MemoryRow {
  const char* mnemonic;
  Models models;
  bool wide;
  int immediate, direct, indexedX, extended, indexedY;
  bool warns = false;  // written with an operand although the word is inherent here
};

constexpr MemoryRow kMemory[] = {
    // mnemonic  models  wide   IMM     DIR     IND,X   EXT     IND,Y
    {"suba", Both, false, 0x80, 0x90, 0xA0, 0xB0, 0x18A0},
    {"cmpa", Both, false, 0x81, 0x91, 0xA1, 0xB1, 0x18A1},
    {"sbca", Both, false, 0x82, 0x92, 0xA2, 0xB2, 0x18A2},
    {"anda", Both, false, 0x84, 0x94, 0xA4, 0xB4, 0x18A4},
    {"bita", Both, false, 0x85, 0x95, 0xA5, 0xB5, 0x18A5},
    {"ldaa", Both, false, 0x86, 0x96, 0xA6, 0xB6, 0x18A6},
    {"staa", Both, false, 0x87, 0x97, 0xA7, 0xB7, 0x18A7},
    {"eora", Both, false, 0x88, 0x98, 0xA8, 0xB8, 0x18A8},
    {"adca", Both, false, 0x89, 0x99, 0xA9, 0xB9, 0x18A9},
    {"oraa", Both, false, 0x8A, 0x9A, 0xAA, 0xBA, 0x18AA},
    {"adda", Both, false, 0x8B, 0x9B, 0xAB, 0xBB, 0x18AB},
    {"cpx", Both, true, 0x8C, 0x9C, 0xAC, 0xBC, 0xCDAC},
    {"lds", Both, true, 0x8E, 0x9E, 0xAE, 0xBE, 0x18AE},
    {"sts", Only6800, false, 0x8F, 0x9F, 0xAF, 0xBF, -1},
    // On the M6811 the word STS yields XGDX's code 0x8F: an operand draws the inherent
    // warning and is still assembled as STS.
    {"sts", Only6811, false, -1, 0x9F, 0xAF, 0xBF, 0x18AF, true},
    {"subb", Both, false, 0xC0, 0xD0, 0xE0, 0xF0, 0x18E0},
    {"cmpb", Both, false, 0xC1, 0xD1, 0xE1, 0xF1, 0x18E1},
    {"sbcb", Both, false, 0xC2, 0xD2, 0xE2, 0xF2, 0x18E2},
    {"andb", Both, false, 0xC4, 0xD4, 0xE4, 0xF4, 0x18E4},
    {"bitb", Both, false, 0xC5, 0xD5, 0xE5, 0xF5, 0x18E5},
    {"ldab", Both, false, 0xC6, 0xD6, 0xE6, 0xF6, 0x18E6},
    {"stab", Both, false, 0xC7, 0xD7, 0xE7, 0xF7, 0x18E7},
    {"eorb", Both, false, 0xC8, 0xD8, 0xE8, 0xF8, 0x18E8},
    {"adcb", Both, false, 0xC9, 0xD9, 0xE9, 0xF9, 0x18E9},
    {"orab", Both, false, 0xCA, 0xDA, 0xEA, 0xFA, 0x18EA},
    {"addb", Both, false, 0xCB, 0xDB, 0xEB, 0xFB, 0x18EB},
    {"ldx", Both, true, 0xCE, 0xDE, 0xEE, 0xFE, 0xCDEE},
    {"stx", Both, false, 0xCF, 0xDF, 0xEF, 0xFF, 0xCDEF},
    {"jmp", Both, false, -1, -1, 0x6E, 0x7E, 0x186E},
    {"jsr", Both, false, -1, -1, 0xAD, 0xBD, 0x18AD},
    {"neg", Both, false, -1, -1, 0x60, 0x70, 0x1860},
    {"com", Both, false, -1, -1, 0x63, 0x73, 0x1863},
    {"lsr", Both, false, -1, -1, 0x64, 0x74, 0x1864},
    {"ror", Both, false, -1, -1, 0x66, 0x76, 0x1866},
    {"asr", Both, false, -1, -1, 0x67, 0x77, 0x1867},
    {"asl", Both, false, -1, -1, 0x68, 0x78, 0x1868},
    {"rol", Both, false, -1, -1, 0x69, 0x79, 0x1869},
    {"dec", Both, false, -1, -1, 0x6A, 0x7A, 0x186A},
    {"inc", Both, false, -1, -1, 0x6C, 0x7C, 0x186C},
    {"tst", Both, false, -1, -1, 0x6D, 0x7D, 0x186D},
    {"clr", Both, false, -1, -1, 0x6F, 0x7F, 0x186F},
    {"addd", Only6811, true, 0xC3, 0xD3, 0xE3, 0xF3, 0x18E3},
    {"ldd", Only6811, true, 0xCC, 0xDC, 0xEC, 0xFC, 0x18EC},
    {"std", Only6811, false, -1, 0xDD, 0xED, 0xFD, 0x18ED},
    {"cpd", Only6811, true, 0x1A83, 0x1A93, 0x1AA3, 0x1AB3, 0xCDA3},
    {"cpy", Only6811, true, 0x188C, 0x189C, 0x1AAC, 0x18BC, 0x18AC},
    {"ldy", Only6811, true, 0x18CE, 0x18DE, 0x1AEE, 0x18FE, 0x18EE},
    {"sty", Only6811, false, 0x18CF, 0x18DF, 0x1AEF, 0x18FF, 0x18EF},
    // STOP assembles exactly like STX.
    {"stop", Only6811, false, 0xCF, 0xDF, 0xEF, 0xFF, 0xCDEF},
};

constexpr CpuModel kModels[] = {CpuModel::M6800, CpuModel::M6811};

std::vector<std::uint8_t> concat(std::vector<std::uint8_t> a, std::initializer_list<std::uint8_t> b) {
  a.insert(a.end(), b);
  return a;
}

TEST(Encoding, InherentInstructions) {
  for (const InherentRow& r : kInherent) {
    for (const CpuModel m : kModels) {
      if (!covers(r.models, m)) continue;
      expectLine(r.mnemonic, m, withPrefix(r.code));
    }
  }
}

TEST(Encoding, Branches) {
  for (const BranchRow& r : kBranches) {
    for (const CpuModel m : kModels) {
      if (!covers(r.models, m)) continue;
      expectLine(std::string(r.mnemonic) + " 5", m, concat(withPrefix(r.code), {0x05}));
    }
  }
}

TEST(Encoding, MemoryInstructions) {
  for (const MemoryRow& r : kMemory) {
    const std::string mn = r.mnemonic;
    for (const CpuModel m : kModels) {
      if (!covers(r.models, m)) continue;
      if (r.immediate >= 0) {
        if (r.wide) {
          expectLine(mn + " #$1234", m, concat(withPrefix(r.immediate), {0x12, 0x34}), r.warns);
        } else {
          expectLine(mn + " #$12", m, concat(withPrefix(r.immediate), {0x12}), r.warns);
        }
      } else {
        expectError(mn + " #$12", m, "Instruction won't take immediate data");
      }
      if (r.direct >= 0) {
        expectLine(mn + " $12", m, concat(withPrefix(r.direct), {0x12}), r.warns);
      } else {
        expectLine(mn + " $12", m, concat(withPrefix(r.extended), {0x00, 0x12}), r.warns);
      }
      expectLine(mn + " $12,x", m, concat(withPrefix(r.indexedX), {0x12}), r.warns);
      expectLine(mn + " $1234", m, concat(withPrefix(r.extended), {0x12, 0x34}), r.warns);
      if (m == CpuModel::M6811) {
        expectLine(mn + " $12,Y", m, concat(withPrefix(r.indexedY), {0x12}), r.warns);
      } else {
        expectError(mn + " $12,y", m, "Invalid Index:for M6800");
      }
    }
  }
}

TEST(Encoding, WordsOfOneModelOnly) {
  for (const char* word : {"ldd", "std", "addd", "cpd", "ldy", "sty", "cpy", "iny", "xgdx",
                           "idiv", "mul", "brn", "bset", "stop", "abx"}) {
    expectError(std::string(word) + " 1", CpuModel::M6800, "Invalid Opcode:");
  }
  expectError("hcf", CpuModel::M6811, "Invalid Opcode:");
  for (const char* word : {"lsl", "lsla", "bhs", "blo", "subd", "test"}) {
    for (const CpuModel m : kModels) expectError(std::string(word) + " 1", m, "Invalid Opcode:");
  }
}

}  // namespace
}  // namespace tavrin::test
