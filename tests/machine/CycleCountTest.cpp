// The cycle column of the opcode grid against the Motorola timing tables: the MC6800
// and MC68HC11 manuals' figures are typed below as the manuals list them (mnemonic, then
// opcode/cycles for each addressing mode), independently of the grid, and every code of
// every page is compared with them.

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "emulator/CpuCore.h"
#include "machine/OpcodeGrid.h"

using namespace tavrin;

namespace {

// "mnemonic code/cycles code/cycles ...", codes in hex with the prefix in front.
using Table = std::vector<const char*>;

// MC6800: immediate, direct, indexed, extended, inherent, relative.
const Table kMc6800 = {
    "aba 1b/2", "adca 89/2 99/3 a9/5 b9/4", "adcb c9/2 d9/3 e9/5 f9/4",
    "adda 8b/2 9b/3 ab/5 bb/4", "addb cb/2 db/3 eb/5 fb/4", "anda 84/2 94/3 a4/5 b4/4",
    "andb c4/2 d4/3 e4/5 f4/4", "asl 68/7 78/6", "asla 48/2", "aslb 58/2", "asr 67/7 77/6",
    "asra 47/2", "asrb 57/2", "bcc 24/4", "bcs 25/4", "beq 27/4", "bge 2c/4", "bgt 2e/4",
    "bhi 22/4", "bita 85/2 95/3 a5/5 b5/4", "bitb c5/2 d5/3 e5/5 f5/4", "ble 2f/4", "bls 23/4",
    "blt 2d/4", "bmi 2b/4", "bne 26/4", "bpl 2a/4", "bra 20/4", "bsr 8d/8", "bvc 28/4",
    "bvs 29/4", "cba 11/2", "clc 0c/2", "cli 0e/2", "clr 6f/7 7f/6", "clra 4f/2", "clrb 5f/2",
    "clv 0a/2", "cmpa 81/2 91/3 a1/5 b1/4", "cmpb c1/2 d1/3 e1/5 f1/4", "com 63/7 73/6",
    "coma 43/2", "comb 53/2", "cpx 8c/3 9c/4 ac/6 bc/5", "daa 19/2", "dec 6a/7 7a/6",
    "deca 4a/2", "decb 5a/2", "des 34/4", "dex 09/4", "eora 88/2 98/3 a8/5 b8/4",
    "eorb c8/2 d8/3 e8/5 f8/4", "inc 6c/7 7c/6", "inca 4c/2", "incb 5c/2", "ins 31/4",
    "inx 08/4", "jmp 6e/4 7e/3", "jsr ad/8 bd/9", "ldaa 86/2 96/3 a6/5 b6/4",
    "ldab c6/2 d6/3 e6/5 f6/4", "lds 8e/3 9e/4 ae/6 be/5", "ldx ce/3 de/4 ee/6 fe/5",
    "lsr 64/7 74/6", "lsra 44/2", "lsrb 54/2", "neg 60/7 70/6", "nega 40/2", "negb 50/2",
    "nop 01/2", "oraa 8a/2 9a/3 aa/5 ba/4", "orab ca/2 da/3 ea/5 fa/4", "psha 36/4",
    "pshb 37/4", "pula 32/4", "pulb 33/4", "rol 69/7 79/6", "rola 49/2", "rolb 59/2",
    "ror 66/7 76/6", "rora 46/2", "rorb 56/2", "rti 3b/10", "rts 39/5", "sba 10/2",
    "sbca 82/2 92/3 a2/5 b2/4", "sbcb c2/2 d2/3 e2/5 f2/4", "sec 0d/2", "sei 0f/2", "sev 0b/2",
    "staa 97/4 a7/6 b7/5", "stab d7/4 e7/6 f7/5", "sts 9f/5 af/7 bf/6", "stx df/5 ef/7 ff/6",
    "suba 80/2 90/3 a0/5 b0/4", "subb c0/2 d0/3 e0/5 f0/4", "swi 3f/12", "tab 16/2",
    "tap 06/2", "tba 17/2", "tpa 07/2", "tst 6d/7 7d/6", "tsta 4d/2", "tstb 5d/2",
    "tsx 30/4", "txs 35/4", "wai 3e/9",
};

// MC68HC11: immediate, direct, extended, indexed X, indexed Y, inherent, relative.
const Table kMc68hc11 = {
    "aba 1b/2", "abx 3a/3", "aby 183a/4", "adca 89/2 99/3 b9/4 a9/4 18a9/5",
    "adcb c9/2 d9/3 f9/4 e9/4 18e9/5", "adda 8b/2 9b/3 bb/4 ab/4 18ab/5",
    "addb cb/2 db/3 fb/4 eb/4 18eb/5", "addd c3/4 d3/5 f3/6 e3/6 18e3/7",
    "anda 84/2 94/3 b4/4 a4/4 18a4/5", "andb c4/2 d4/3 f4/4 e4/4 18e4/5",
    "asl 78/6 68/6 1868/7", "asla 48/2", "aslb 58/2", "asld 05/3", "asr 77/6 67/6 1867/7",
    "asra 47/2", "asrb 57/2", "bcc 24/3", "bclr 15/6 1d/7 181d/8", "bcs 25/3", "beq 27/3",
    "bge 2c/3", "bgt 2e/3", "bhi 22/3", "bita 85/2 95/3 b5/4 a5/4 18a5/5",
    "bitb c5/2 d5/3 f5/4 e5/4 18e5/5", "ble 2f/3", "bls 23/3", "blt 2d/3", "bmi 2b/3",
    "bne 26/3", "bpl 2a/3", "bra 20/3", "brclr 13/6 1f/7 181f/8", "brn 21/3",
    "brset 12/6 1e/7 181e/8", "bset 1c/7 181c/8", "bsr 8d/6", "bvc 28/3", "bvs 29/3",
    "cba 11/2", "clc 0c/2", "cli 0e/2", "clr 7f/6 6f/6 186f/7", "clra 4f/2", "clrb 5f/2",
    "clv 0a/2", "cmpa 81/2 91/3 b1/4 a1/4 18a1/5", "cmpb c1/2 d1/3 f1/4 e1/4 18e1/5",
    "com 73/6 63/6 1863/7", "coma 43/2", "comb 53/2", "cpd 1a83/5 1a93/6 1ab3/7 1aa3/7 cda3/7",
    "cpx 8c/4 9c/5 bc/6 ac/6 cdac/7", "cpy 188c/5 189c/6 18bc/7 1aac/7 18ac/7", "daa 19/2",
    "dec 7a/6 6a/6 186a/7", "deca 4a/2", "decb 5a/2", "des 34/3", "dex 09/3", "dey 1809/4",
    "eora 88/2 98/3 b8/4 a8/4 18a8/5", "eorb c8/2 d8/3 f8/4 e8/4 18e8/5", "fdiv 03/41",
    "idiv 02/41", "inc 7c/6 6c/6 186c/7", "inca 4c/2", "incb 5c/2", "ins 31/3", "inx 08/3",
    "iny 1808/4", "jmp 7e/3 6e/3 186e/4", "jsr 9d/5 bd/6 ad/6 18ad/7",
    "ldaa 86/2 96/3 b6/4 a6/4 18a6/5", "ldab c6/2 d6/3 f6/4 e6/4 18e6/5",
    "ldd cc/3 dc/4 fc/5 ec/5 18ec/6", "lds 8e/3 9e/4 be/5 ae/5 18ae/6",
    "ldx ce/3 de/4 fe/5 ee/5 cdee/6", "ldy 18ce/4 18de/5 18fe/6 1aee/6 18ee/6",
    "lsr 74/6 64/6 1864/7", "lsra 44/2", "lsrb 54/2", "lsrd 04/3", "mul 3d/10",
    "neg 70/6 60/6 1860/7", "nega 40/2", "negb 50/2", "nop 01/2",
    "oraa 8a/2 9a/3 ba/4 aa/4 18aa/5", "orab ca/2 da/3 fa/4 ea/4 18ea/5", "psha 36/3",
    "pshb 37/3", "pshx 3c/4", "pshy 183c/5", "pula 32/4", "pulb 33/4", "pulx 38/5",
    "puly 1838/6", "rol 79/6 69/6 1869/7", "rola 49/2", "rolb 59/2", "ror 76/6 66/6 1866/7",
    "rora 46/2", "rorb 56/2", "rti 3b/12", "rts 39/5", "sba 10/2",
    "sbca 82/2 92/3 b2/4 a2/4 18a2/5", "sbcb c2/2 d2/3 f2/4 e2/4 18e2/5", "sec 0d/2",
    "sei 0f/2", "sev 0b/2", "staa 97/3 b7/4 a7/4 18a7/5", "stab d7/3 f7/4 e7/4 18e7/5",
    "std dd/4 fd/5 ed/5 18ed/6", "sts 9f/4 bf/5 af/5 18af/6", "stx df/4 ff/5 ef/5 cdef/6",
    "sty 18df/5 18ff/6 1aef/6 18ef/6", "suba 80/2 90/3 b0/4 a0/4 18a0/5",
    "subb c0/2 d0/3 f0/4 e0/4 18e0/5", "subd 83/4 93/5 b3/6 a3/6 18a3/7", "swi 3f/14",
    "tab 16/2", "tap 06/2", "tba 17/2", "tpa 07/2", "tst 7d/6 6d/6 186d/7", "tsta 4d/2",
    "tstb 5d/2", "tsx 30/3", "tsy 1830/4", "txs 35/3", "tys 1835/4", "wai 3e/14",
    "xgdx 8f/3", "xgdy 188f/4",
};

// Codes that the manuals leave undefined for the model, or define otherwise, and that
// this system executes: the undocumented NBA and HCF; the stores with an immediate
// address, timed as the direct form they behave like; on the M6811, 0x14 as NBA (BSET
// direct in the manual) and 0xCF as STX (STOP in the manual).
const Table kSystemM6800 = {"nba 14/2", "hcf 9d/2 dd/2", "staa 87/4", "stab c7/4", "sts 8f/5",
                            "stx cf/5"};
const Table kSystemM6811 = {"nba 14/2", "staa 87/3", "stab c7/3", "stx cf/4", "sty 18cf/5"};

struct Expected {
  std::string mnemonic;
  int cycles;
};

std::map<int, Expected> parse(const Table& table) {
  std::map<int, Expected> out;
  for (const char* row : table) {
    std::istringstream in(row);
    std::string mnemonic, form;
    in >> mnemonic;
    while (in >> form) {
      const auto slash = form.find('/');
      const int code = std::stoi(form.substr(0, slash), nullptr, 16);
      EXPECT_EQ(out.count(code), 0u) << "typed twice: " << form;
      out[code] = {mnemonic, std::stoi(form.substr(slash + 1))};
    }
  }
  return out;
}

std::string hex(int code) {
  std::ostringstream s;
  s << std::hex << std::uppercase << code;
  return s.str();
}

constexpr int kM6811Pages[] = {0x00, 0x18, 0x1A, 0xCD};

// Every code of a model: as the manual (or this system) has it, or, without an
// operation, one cycle per byte and at least 2.
void expectModel(CpuModel model, const std::map<int, Expected>& manual,
                 const std::map<int, Expected>& fallback, const std::map<int, Expected>& own) {
  for (int page : kM6811Pages) {
    if (model == CpuModel::M6800 && page != 0) continue;
    for (int low = 0; low < 256; ++low) {
      const int code = page << 8 | low;
      if (page == 0 && InstructionTable::isPagePrefix(static_cast<std::uint8_t>(low), model)) continue;
      const OpcodeInfo& e = opcodeInfo(model, static_cast<std::uint16_t>(code));
      const Expected* want = nullptr;
      for (const auto* table : {&own, &manual, &fallback}) {
        const auto it = table->find(code);
        if (it != table->end()) {
          want = &it->second;
          break;
        }
      }
      SCOPED_TRACE(hex(code) + (model == CpuModel::M6800 ? " on the M6800" : " on the M6811"));
      if (want == nullptr) {
        EXPECT_EQ(e.mnemonic, "") << "executes, but no timing was typed for it";
        EXPECT_EQ(e.cycles, std::max(2, static_cast<int>(e.length)));
        continue;
      }
      EXPECT_EQ(e.mnemonic, want->mnemonic);
      EXPECT_EQ(e.cycles, want->cycles);
    }
  }
}

// The M6811 page-1 instructions that the M6800 executes as well; the MC6800 manual has no
// figure for them.
const std::set<std::string> kM6811OnTheM6800 = {"idiv", "fdiv", "lsrd", "asld", "pulx", "abx",
                                                "pshx", "mul",  "addd", "ldd",  "std"};

TEST(CycleCounts, M6800CodesTakeTheMc6800FiguresAndTheM6811InstructionsItExecutesTheirMc68hc11Figures) {
  std::map<int, Expected> pageOne;
  for (const auto& [code, want] : parse(kMc68hc11)) {
    if (code <= 0xFF && kM6811OnTheM6800.count(want.mnemonic) != 0) pageOne[code] = want;
  }
  expectModel(CpuModel::M6800, parse(kMc6800), pageOne, parse(kSystemM6800));
}

TEST(CycleCounts, M6811CodesTakeTheMc68hc11Figures) {
  expectModel(CpuModel::M6811, parse(kMc68hc11), {}, parse(kSystemM6811));
}

TEST(CycleCounts, InterruptEntryStacksLikeSwi) {
  // The stacking and vector fetch of an IRQ or NMI are SWI's: 12 cycles on the MC6800
  // (7 bytes), 14 on the MC68HC11 (9 bytes).
  EXPECT_EQ(interruptEntryCycles(CpuModel::M6800), 12);
  EXPECT_EQ(interruptEntryCycles(CpuModel::M6811), 14);
}

// The CPU adds each instruction's figure and each interrupt entry's to the machine's
// count, and reset() clears it.
TEST(CycleCounts, TheCpuCountsTheFiguresOfWhatItExecutes) {
  struct Case {
    CpuModel model;
    std::vector<std::uint8_t> program;  // at 0x0100
    int steps;
    bool irqFirst;  // an IRQ (vector 0x0200, RTI there) is taken before the first step
    std::uint64_t cycles;
  };
  const Case cases[] = {
      // LDAA #1, STAA $10, INX: MC6800 2, 4 and 4 cycles
      {CpuModel::M6800, {0x86, 0x01, 0x97, 0x10, 0x08}, 3, false, 2 + 4 + 4},
      // the same on the MC68HC11: 2, 3, 3
      {CpuModel::M6811, {0x86, 0x01, 0x97, 0x10, 0x08}, 3, false, 2 + 3 + 3},
      // LDY #$1234 (4), BSET $10,Y,#$01 (8), BRA * (3)
      {CpuModel::M6811, {0x18, 0xCE, 0x12, 0x34, 0x18, 0x1C, 0x10, 0x01, 0x20, 0xFE}, 3, false, 4 + 8 + 3},
      // IRQ entry (12 on the MC6800, 14 on the MC68HC11), then RTI (10, 12) in one step
      {CpuModel::M6800, {0x01}, 1, true, 12 + 10},
      {CpuModel::M6811, {0x01}, 1, true, 14 + 12},
  };
  for (const Case& c : cases) {
    MachineState s;
    s.cpuModel = c.model;
    s.write16(kResetVector, 0x0100);
    s.write16(kIrqVector, 0x0200);
    s.memory[0x0200] = 0x3B;  // RTI
    for (std::size_t i = 0; i < c.program.size(); ++i) s.memory[0x0100 + i] = c.program[i];
    s.reset();
    s.CCR = 0xC0;  // I clear
    if (c.irqFirst) requestInterrupt(s, Interrupt::Irq);
    CpuCore cpu(s);
    for (int i = 0; i < c.steps; ++i) cpu.executeNext();
    EXPECT_EQ(s.cycles, c.cycles) << "program of " << c.program.size() << " bytes";
    s.reset();
    EXPECT_EQ(s.cycles, 0u);
  }
}

}  // namespace
