// The batch entry of the CPU core against batches of one instruction. Each program runs
// on three machines: one stepped by batches of one with the batch's stops
// tested after every instruction by the loop below (written from the contract in
// CpuCore.h), one run in batches, one run in batches that record the history. Between
// batches interrupts are requested and a key ends a wait; the stops change from batch to
// batch. After each batch the three machines must be alike in every byte, register, mark
// and cycle, and the batches must give the same results; in the end the recorded machine
// steps back through every batch to where it began.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cpu/CpuCore.h"
#include "cpu/History.h"
#include "cpu/OpcodeGrid.h"
#include "tests/support/MachineSnapshot.h"

using namespace tavrin;
using tavrin::test::difference;
using tavrin::test::Snapshot;

namespace {

bool isBreakpoint(const BatchStops& stops, std::uint16_t address) {
  return stops.breakpoints != nullptr && (stops.breakpoints[address >> 6] >> (address & 63) & 1) != 0;
}

// The contract of CpuCore::run, one instruction (a batch of one without stops) at a time.
BatchResult stepped(MachineState& s, CpuCore& cpu, std::uint64_t limit, const BatchStops& stops) {
  BatchResult r;
  if (s.halted) {
    r.end = BatchEnd::Halted;
    return r;
  }
  std::uint8_t remembered = stops.remembered;
  while (r.executed < limit) {
    const std::uint16_t passStart = s.PC;
    r.ir = cpu.run(1).ir;
    ++r.executed;
    r.displayWritten = r.displayWritten || s.displayDirty;
    const Flow flow = opcodeInfo(s.cpuModel, r.ir).flow;
    const bool condition = breakConditionHolds(s, stops.breakAt, remembered);
    remembered = s.memory[stops.breakAt.value];
    bool target = false;
    switch (stops.target.kind) {
      case BatchTarget::Kind::None: break;
      case BatchTarget::Kind::Address: target = s.PC == stops.target.address; break;
      case BatchTarget::Kind::AddressAndStack:
        target = s.PC == stops.target.address && s.SP == stops.target.stack;
        break;
      case BatchTarget::Kind::ReturnAbove:
        target = (flow == Flow::Return || flow == Flow::ReturnFromInterrupt) && s.SP > stops.target.stack;
        break;
    }
    const bool selfLoop = s.PC == passStart && (flow == Flow::Jump || flow == Flow::Branch);
    if (s.halted) {
      r.end = BatchEnd::Halted;
    } else if (condition) {
      r.end = BatchEnd::BreakCondition;
    } else if (stops.programEnd && s.PC >= s.programEnd) {
      r.end = BatchEnd::ProgramEnd;
    } else if (target) {
      r.end = BatchEnd::Target;
    } else if (stops.selfLoop && selfLoop) {
      r.end = BatchEnd::SelfLoop;
    } else if (isBreakpoint(stops, s.PC)) {
      r.end = BatchEnd::Breakpoint;
    } else if (flow == Flow::Wait) {
      r.end = BatchEnd::Waiting;
    } else if (stops.displayWrite && s.displayDirty) {
      r.end = BatchEnd::DisplayWritten;
    } else {
      continue;
    }
    return r;
  }
  r.end = BatchEnd::Limit;
  return r;
}

struct Machines {
  std::unique_ptr<MachineState> stepped = std::make_unique<MachineState>();
  std::unique_ptr<MachineState> batched = std::make_unique<MachineState>();
  std::unique_ptr<MachineState> recorded = std::make_unique<MachineState>();
  CpuCore steppedCpu{*stepped};
  CpuCore batchedCpu{*batched};
  CpuCore recordedCpu{*recorded};
  History history;

  template <class Change>
  void onAll(Change change) {
    change(*stepped);
    change(*batched);
    change(*recorded);
  }
};

// A program of random bytes over the low 16 KiB, with its vectors inside it; on the
// M6800 most HCF codes are made NOPs, so that programs run long.
void loadRandomProgram(MachineState& s, CpuModel model, std::mt19937& random) {
  s.clearMemory();
  s.cpuModel = model;
  std::uniform_int_distribution<unsigned> byte(0, 255);
  for (unsigned a = 0; a < 0x4000; ++a) {
    auto b = static_cast<std::uint8_t>(byte(random));
    if (model == CpuModel::M6800 && (b == 0x9D || b == 0xDD) && byte(random) < 240) b = 0x01;
    s.memory[a] = b;
  }
  std::uniform_int_distribution<unsigned> address(0x0001, 0x3FFF);
  for (std::uint16_t vector : {kIrqVector, kSwiVector, kNmiVector, kResetVector}) {
    s.write16(vector, static_cast<std::uint16_t>(address(random)));
  }
  s.programEnd = static_cast<std::uint16_t>(0x3000 + address(random) % 0x1000);
  s.reset();
}

// Counting loops that write the screen, call a subroutine, wait for keys and take
// interrupts: every stop has something to find in them.
void loadStructuredProgram(MachineState& s, CpuModel model, int variant) {
  s.clearMemory();
  s.cpuModel = model;
  // 0100 start: LDS #$7000 / CLI / LDX #$FB00
  // 0107 loop:  INCA / STAA 0,X / INX / CPX #$FB40 / BNE skip / LDX #$FB00
  // 0113 skip:  JSR sub / BITA #$3F / BNE loop / WAI / BRA loop
  // 011D sub:   PSHA / ADDB #7 / STAB $10 / PULA / RTS
  // 0124 irq:   INC $11 / RTI
  const std::uint8_t code[] = {0x8E, 0x70, 0x00, 0x0E, 0xCE, 0xFB, 0x00,
                               0x4C, 0xA7, 0x00, 0x08, 0x8C, 0xFB, 0x40, 0x26, 0x03, 0xCE, 0xFB, 0x00,
                               0xBD, 0x01, 0x1D, 0x85, 0x3F, 0x26, 0xED, 0x3E, 0x20, 0xEA,
                               0x36, 0xCB, 0x07, 0xD7, 0x10, 0x32, 0x39,
                               0x7C, 0x00, 0x11, 0x3B};
  std::copy(std::begin(code), std::end(code), s.memory.begin() + 0x0100);
  s.write16(kResetVector, 0x0100);
  s.write16(kIrqVector, 0x0124);
  s.write16(kNmiVector, variant % 2 == 0 ? 0x0124 : 0x0000);  // an empty vector keeps NMI pending
  s.programEnd = variant % 3 == 0 ? 0x0128 : kDefaultProgramEnd;
  s.reset();
}

BatchStops randomStops(std::mt19937& random, const std::vector<std::uint16_t>& seen, std::uint64_t* bits,
                       const MachineState& s) {
  std::uniform_int_distribution<unsigned> pick(0, 99);
  auto seenAddress = [&]() -> std::uint16_t {
    if (seen.empty()) return 0x0100;
    return seen[std::uniform_int_distribution<std::size_t>(0, seen.size() - 1)(random)];
  };
  std::fill(bits, bits + 0x10000 / 64, 0);
  BatchStops stops;
  if (pick(random) < 50) {
    const int count = 1 + static_cast<int>(pick(random) % 4);
    for (int i = 0; i < count; ++i) {
      const std::uint16_t a = seenAddress();
      bits[a >> 6] |= std::uint64_t{1} << (a & 63);
    }
    stops.breakpoints = bits;
  }
  stops.programEnd = pick(random) < 50;
  stops.selfLoop = pick(random) < 30;
  stops.displayWrite = pick(random) < 20;
  if (pick(random) < 40) {
    const auto condition = static_cast<BreakCondition>(1 + pick(random) % 7);
    std::uint16_t value = 0;
    switch (condition) {
      case BreakCondition::ProgramLine: value = static_cast<std::uint16_t>(1 + pick(random) % 20); break;
      case BreakCondition::PcAddress: value = seenAddress(); break;
      case BreakCondition::SpAddress: value = static_cast<std::uint16_t>(s.SP - pick(random) % 8); break;
      case BreakCondition::XRegister: value = static_cast<std::uint16_t>(s.X + pick(random) % 16); break;
      case BreakCondition::AccumulatorA:
      case BreakCondition::AccumulatorB: value = static_cast<std::uint16_t>(pick(random) % 260); break;
      case BreakCondition::MemoryChanged: value = static_cast<std::uint16_t>(s.SP - pick(random) % 12); break;
      case BreakCondition::Disabled: break;
    }
    stops.breakAt = {condition, value};
    stops.remembered = s.memory[value];
  }
  switch (pick(random) % 8) {
    case 0: stops.target = {BatchTarget::Kind::Address, seenAddress(), 0}; break;
    case 1: stops.target = {BatchTarget::Kind::AddressAndStack, seenAddress(), s.SP}; break;
    case 2: stops.target = {BatchTarget::Kind::ReturnAbove, 0, s.SP}; break;
    default: break;
  }
  return stops;
}

void runBothWays(Machines& m, std::mt19937& random, int batches, unsigned longest) {
  std::vector<std::uint16_t> seen;
  std::vector<Snapshot> starts;  // before each batch that executed, for stepping back
  std::vector<std::uint64_t> executed;
  std::uint64_t bits[0x10000 / 64];
  std::uniform_int_distribution<unsigned> pick(0, 99);
  for (int batch = 0; batch < batches; ++batch) {
    SCOPED_TRACE("batch " + std::to_string(batch));
    // Outside the batches: requests and a key that ends a wait.
    if (pick(random) < 25) m.onAll([](MachineState& s) { requestInterrupt(s, Interrupt::Irq); });
    if (pick(random) < 8) m.onAll([](MachineState& s) { requestInterrupt(s, Interrupt::Nmi); });
    if (m.stepped->waitingForInput && pick(random) < 70) m.onAll([](MachineState& s) { s.waitingForInput = false; });

    const BatchStops stops = randomStops(random, seen, bits, *m.stepped);
    const std::uint64_t limit = 1 + std::uniform_int_distribution<unsigned>(0, longest)(random) %
                                        (pick(random) < 20 ? 3 : longest);
    const Snapshot start(*m.stepped);
    const BatchResult want = stepped(*m.stepped, m.steppedCpu, limit, stops);
    const BatchResult plain = m.batchedCpu.run(limit, stops);
    const BatchResult recorded = m.recordedCpu.run(limit, stops, m.history);
    for (const BatchResult* got : {&plain, &recorded}) {
      EXPECT_EQ(static_cast<int>(got->end), static_cast<int>(want.end));
      EXPECT_EQ(got->executed, want.executed);
      EXPECT_EQ(got->ir, want.ir);
      EXPECT_EQ(got->displayWritten, want.displayWritten);
    }
    const Snapshot reference(*m.stepped);
    ASSERT_TRUE(Snapshot(*m.batched) == reference) << difference(reference, Snapshot(*m.batched));
    ASSERT_TRUE(Snapshot(*m.recorded) == reference) << difference(reference, Snapshot(*m.recorded));
    // The call stack is kept alike by batches of one and long batches.
    ASSERT_EQ(m.batchedCpu.callStack().frames(), m.steppedCpu.callStack().frames());
    ASSERT_EQ(m.recordedCpu.callStack().frames(), m.steppedCpu.callStack().frames());
    if (want.executed > 0) {
      starts.push_back(start);
      executed.push_back(want.executed);
    }
    seen.push_back(m.stepped->PC);
    if (m.stepped->halted) break;
  }
  // Back through every batch.
  for (std::size_t i = starts.size(); i-- > 0;) {
    for (std::uint64_t n = 0; n < executed[i]; ++n) ASSERT_TRUE(m.history.undo(*m.recorded));
    ASSERT_TRUE(Snapshot(*m.recorded) == starts[i]) << "back before batch " << i << ": "
                                                      << difference(starts[i], Snapshot(*m.recorded));
  }
  EXPECT_FALSE(m.history.undo(*m.recorded));
}

}  // namespace

TEST(Batch, RandomProgramsRunAlikeBothWays) {
  std::mt19937 random(20261218);
  for (int program = 0; program < 24; ++program) {
    const CpuModel model = program % 2 == 0 ? CpuModel::M6800 : CpuModel::M6811;
    SCOPED_TRACE("random program " + std::to_string(program));
    Machines m;
    std::mt19937 layout(static_cast<unsigned>(program));
    m.onAll([&](MachineState& s) {
      std::mt19937 same = layout;  // the same bytes on every machine
      loadRandomProgram(s, model, same);
    });
    runBothWays(m, random, 60, 5000);
  }
}

TEST(Batch, StructuredProgramsRunAlikeBothWays) {
  std::mt19937 random(7);
  for (int variant = 0; variant < 12; ++variant) {
    const CpuModel model = variant % 2 == 0 ? CpuModel::M6811 : CpuModel::M6800;
    SCOPED_TRACE("structured program " + std::to_string(variant));
    Machines m;
    m.onAll([&](MachineState& s) { loadStructuredProgram(s, model, variant); });
    runBothWays(m, random, 60, 800);
  }
}

// The stops of the contract one by one, on the structured program.
TEST(Batch, EachStopEndsTheBatchWhereItHolds) {
  struct Case {
    const char* name;
    BatchStops stops;
    BatchEnd end;
    std::uint16_t pc;
  };
  static std::uint64_t atSkip[0x10000 / 64];
  atSkip[0x0113 >> 6] |= std::uint64_t{1} << (0x0113 & 63);
  const Case cases[] = {
      {"limit", {}, BatchEnd::Limit, 0},
      {"breakpoint", {.breakpoints = atSkip}, BatchEnd::Breakpoint, 0x0113},
      {"PC condition", {.breakAt = {BreakCondition::PcAddress, 0x0120}}, BatchEnd::BreakCondition, 0x0120},
      {"target", {.target = {BatchTarget::Kind::Address, 0x0116, 0}}, BatchEnd::Target, 0x0116},
      {"return above", {.target = {BatchTarget::Kind::ReturnAbove, 0, 0x6FFE}}, BatchEnd::Target, 0x0116},
      {"display", {.displayWrite = true}, BatchEnd::DisplayWritten, 0x010A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = std::make_unique<MachineState>();
    loadStructuredProgram(*s, CpuModel::M6811, 1);
    CpuCore cpu(*s);
    const BatchResult r = cpu.run(100, c.stops);
    EXPECT_EQ(static_cast<int>(r.end), static_cast<int>(c.end));
    if (c.pc != 0) {
      EXPECT_EQ(s->PC, c.pc);
    }
  }
  // The wait ends a batch after WAI; a halted machine executes nothing.
  auto s = std::make_unique<MachineState>();
  loadStructuredProgram(*s, CpuModel::M6800, 1);
  CpuCore cpu(*s);
  EXPECT_EQ(cpu.run(100'000).end, BatchEnd::Waiting);
  EXPECT_TRUE(s->waitingForInput);
  EXPECT_EQ(s->PC, 0x011B);
  s->halted = true;
  const BatchResult halted = cpu.run(10);
  EXPECT_EQ(halted.end, BatchEnd::Halted);
  EXPECT_EQ(halted.executed, 0u);
}

// The core keeps the map it looks at from one batch to the next; a bitmap changed in
// place, with the same version or none, must still be seen.
TEST(Batch, BreakpointsChangedBetweenBatchesAreSeen) {
  struct Row {
    const char* name;
    std::uint64_t first, second;  // the versions of the two batches
  };
  const Row rows[] = {{"no version", 0, 0}, {"a new version", 3, 4}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto s = std::make_unique<MachineState>();
    loadStructuredProgram(*s, CpuModel::M6811, 1);
    CpuCore cpu(*s);
    std::uint64_t bits[0x10000 / 64] = {};
    bits[0x0113 >> 6] |= std::uint64_t{1} << (0x0113 & 63);
    BatchStops stops{.breakpoints = bits, .breakpointsVersion = row.first};
    EXPECT_EQ(cpu.run(1000, stops).end, BatchEnd::Breakpoint);
    EXPECT_EQ(s->PC, 0x0113);
    bits[0x0113 >> 6] = 0;
    bits[0x0116 >> 6] |= std::uint64_t{1} << (0x0116 & 63);
    stops.breakpointsVersion = row.second;
    EXPECT_EQ(cpu.run(1000, stops).end, BatchEnd::Breakpoint);
    EXPECT_EQ(s->PC, 0x0116);  // after the subroutine, not on the cleared 0x0113
  }
}

// A long batch that stops on a self-loop finds it in the jump or branch that loops,
// whatever its form, after a countdown of seven instructions (LDAA #3, then DECA and BNE
// three times) in the same stretch: plain and recorded, and only when asked for. A BRSET
// or BRCLR to itself is a wait on a device, not an ending.
TEST(Batch, SelfLoopsOfEveryJumpAndBranchForm) {
  struct Row {
    const char* name;
    CpuModel model;
    std::vector<std::uint8_t> loop;  // at 0x1005
    bool loops;
  };
  constexpr CpuModel M00 = CpuModel::M6800, M11 = CpuModel::M6811;
  const Row rows[] = {
      {"BRA", M00, {0x20, 0xFE}, true},
      {"BEQ taken", M00, {0x27, 0xFE}, true},
      {"JMP extended", M00, {0x7E, 0x10, 0x05}, true},
      {"JMP ,X", M11, {0x6E, 0x00}, true},
      {"JMP ,Y", M11, {0x18, 0x6E, 0x00}, true},
      // A bit branch to itself waits for a device to change the bit: never an ending.
      {"BRCLR direct", M11, {0x13, 0x80, 0x01, 0xFC}, false},
      {"BRSET ,Y", M11, {0x18, 0x1E, 0x00, 0x01, 0xFB}, false},
      {"BNE not taken, then BRA", M00, {0x26, 0xFE, 0x20, 0xFE}, true},
      {"BSR is a call", M00, {0x8D, 0xFE}, false},
      {"JSR is a call", M11, {0xBD, 0x10, 0x05}, false},
  };
  for (const Row& row : rows) {
    for (bool record : {false, true}) {
      for (bool asked : {false, true}) {
        SCOPED_TRACE(std::string(row.name) + (record ? ", recorded" : ", plain") + (asked ? "" : ", not asked"));
        auto s = std::make_unique<MachineState>();
        s->cpuModel = row.model;
        const std::uint8_t countdown[] = {0x86, 0x03, 0x4A, 0x26, 0xFD};  // LDAA #3 / DECA / BNE
        std::copy(std::begin(countdown), std::end(countdown), s->memory.begin() + 0x1000);
        std::copy(row.loop.begin(), row.loop.end(), s->memory.begin() + 0x1005);
        s->memory[0x2000] = 0xFF;
        s->PC = 0x1000;
        s->SP = 0x8000;
        s->X = 0x1005;
        s->Y = row.name == std::string("BRSET ,Y") ? 0x2000 : 0x1005;
        CpuCore cpu(*s);
        History history;
        const BatchStops stops{.selfLoop = asked};
        const BatchResult r = record ? cpu.run(1000, stops, history) : cpu.run(1000, stops);
        const bool stops_ = row.loops && asked;
        EXPECT_EQ(r.end, stops_ ? BatchEnd::SelfLoop : BatchEnd::Limit);
        if (stops_) {
          const bool twoSteps = row.loop.size() == 4 && row.loop[0] == 0x26;  // BNE, then BRA
          EXPECT_EQ(r.executed, twoSteps ? 9u : 8u);
          EXPECT_EQ(s->PC, twoSteps ? 0x1007 : 0x1005);
        } else {
          EXPECT_EQ(r.executed, 1000u);
        }
      }
    }
  }
}

// A condition on PC alone (PC Address, Program Line) ends a long batch at the first
// instruction after which it holds, before the program end and a breakpoint on the same
// address, as the countdown of the test above reaches 0x1002 (DECA) after LDAA, 0x1003
// (BNE) after LDAA and DECA, and the BRA at 0x1005 after seven instructions.
TEST(Batch, ConditionsOnPcEndALongBatch) {
  struct Row {
    const char* name;
    BreakSetting breakAt;
    bool breakpointThere;
    std::uint16_t programEnd;  // 0: none asked for
    BatchEnd end;
    std::uint64_t executed;
  };
  const Row rows[] = {
      {"PC = DECA", {BreakCondition::PcAddress, 0x1002}, false, 0, BatchEnd::BreakCondition, 1},
      {"PC = the BRA", {BreakCondition::PcAddress, 0x1005}, false, 0, BatchEnd::BreakCondition, 7},
      {"PC never reached", {BreakCondition::PcAddress, 0x1001}, false, 0, BatchEnd::Limit, 1000},
      {"before a breakpoint there", {BreakCondition::PcAddress, 0x1002}, true, 0, BatchEnd::BreakCondition, 1},
      {"before the end there", {BreakCondition::PcAddress, 0x1005}, false, 0x1005, BatchEnd::BreakCondition, 7},
      {"line of BNE", {BreakCondition::ProgramLine, 7}, false, 0, BatchEnd::BreakCondition, 2},
      {"line of the BRA", {BreakCondition::ProgramLine, 5}, false, 0, BatchEnd::BreakCondition, 7},
      {"line 0 never holds", {BreakCondition::ProgramLine, 0}, false, 0, BatchEnd::Limit, 1000},
      {"a line without code", {BreakCondition::ProgramLine, 9}, false, 0, BatchEnd::Limit, 1000},
  };
  for (const Row& row : rows) {
    for (bool record : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (record ? ", recorded" : ", plain"));
      auto s = std::make_unique<MachineState>();
      s->cpuModel = CpuModel::M6800;
      const std::uint8_t program[] = {0x86, 0x03, 0x4A, 0x26, 0xFD, 0x20, 0xFE};  // LDAA #3 / DECA / BNE / BRA *
      std::copy(std::begin(program), std::end(program), s->memory.begin() + 0x1000);
      s->lineMap[0x1000] = 2;  // editor line 3
      s->lineMap[0x1002] = 3;
      s->lineMap[0x1003] = 6;
      s->lineMap[0x1005] = 4;
      s->PC = 0x1000;
      s->SP = 0x8000;
      s->programEnd = row.programEnd;
      std::uint64_t bits[0x10000 / 64] = {};
      if (row.breakpointThere) bits[row.breakAt.value >> 6] |= std::uint64_t{1} << (row.breakAt.value & 63);
      const BatchStops stops{.breakAt = row.breakAt, .breakpoints = bits, .programEnd = row.programEnd != 0};
      CpuCore cpu(*s);
      History history;
      // Then again from the start without the condition: only its own stops end it.
      const BatchResult r = record ? cpu.run(1000, stops, history) : cpu.run(1000, stops);
      EXPECT_EQ(r.end, row.end);
      EXPECT_EQ(r.executed, row.executed);
      BatchStops plain = stops;
      plain.breakAt = {};
      s->PC = 0x1000;
      EXPECT_EQ(cpu.run(1000, plain).end, row.programEnd != 0 ? BatchEnd::ProgramEnd
                                          : row.breakpointThere ? BatchEnd::Breakpoint
                                                                : BatchEnd::Limit);
    }
  }
}

// A condition on a register or memory ends a long batch after the first instruction
// after which it holds, plain and recorded: on LDAA #3 / DECA / BNE (3 times) / PSHA /
// BRA * at 0x1000 with SP = $8000, X = $1005, B = $00. A condition that holds as the
// batch begins holds after its first instruction; one that first holds after the last
// instruction of the limit ends the batch there as the condition, not as the limit; the
// push of PSHA changes the byte at $8000 from $55 to A, $00.
TEST(Batch, ConditionsOnRegistersAndMemoryEndALongBatch) {
  struct Row {
    const char* name;
    BreakSetting breakAt;
    std::uint8_t remembered;
    std::uint64_t limit;
    BatchEnd end;
    std::uint64_t executed;
  };
  using enum BreakCondition;
  const Row rows[] = {
      {"A after LDAA, the first", {AccumulatorA, 0x03}, 0, 1000, BatchEnd::BreakCondition, 1},
      {"A after the first DECA", {AccumulatorA, 0x02}, 0, 1000, BatchEnd::BreakCondition, 2},
      {"A on the last of the limit", {AccumulatorA, 0x00}, 0, 6, BatchEnd::BreakCondition, 6},
      {"A one past the limit", {AccumulatorA, 0x00}, 0, 5, BatchEnd::Limit, 5},
      {"A above a byte never", {AccumulatorA, 0x100}, 0, 1000, BatchEnd::Limit, 1000},
      {"B holding from the start", {AccumulatorB, 0x00}, 0, 1000, BatchEnd::BreakCondition, 1},
      {"B never", {AccumulatorB, 0x01}, 0, 1000, BatchEnd::Limit, 1000},
      {"X holding from the start", {XRegister, 0x1005}, 0, 1000, BatchEnd::BreakCondition, 1},
      {"X never", {XRegister, 0x1006}, 0, 1000, BatchEnd::Limit, 1000},
      {"SP holding from the start", {SpAddress, 0x8000}, 0, 1000, BatchEnd::BreakCondition, 1},
      {"SP after the push", {SpAddress, 0x7FFF}, 0, 1000, BatchEnd::BreakCondition, 8},
      {"memory changed by the push", {MemoryChanged, 0x8000}, 0x55, 1000, BatchEnd::BreakCondition, 8},
      {"memory changed before the batch", {MemoryChanged, 0x8000}, 0x11, 1000, BatchEnd::BreakCondition, 1},
      {"memory never written", {MemoryChanged, 0x7FFF}, 0, 1000, BatchEnd::Limit, 1000},
  };
  for (const Row& row : rows) {
    for (bool record : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (record ? ", recorded" : ", plain"));
      auto s = std::make_unique<MachineState>();
      s->cpuModel = CpuModel::M6800;
      // LDAA #3 / DECA / BNE -3 / PSHA / BRA *
      const std::uint8_t program[] = {0x86, 0x03, 0x4A, 0x26, 0xFD, 0x36, 0x20, 0xFE};
      std::copy(std::begin(program), std::end(program), s->memory.begin() + 0x1000);
      s->PC = 0x1000;
      s->SP = 0x8000;
      s->X = 0x1005;
      s->memory[0x8000] = 0x55;
      const BatchStops stops{.breakAt = row.breakAt, .remembered = row.remembered};
      CpuCore cpu(*s);
      History history;
      const BatchResult r = record ? cpu.run(row.limit, stops, history) : cpu.run(row.limit, stops);
      EXPECT_EQ(r.end, row.end);
      EXPECT_EQ(r.executed, row.executed);
      if (record) {
        for (std::uint64_t n = 0; n < r.executed; ++n) ASSERT_TRUE(history.undo(*s));
        EXPECT_EQ(s->PC, 0x1000);
        EXPECT_EQ(s->memory[0x8000], 0x55);
      }
    }
  }
}
