// Breakpoints, step over, step out, run to, the Run loop's stop reasons and policies, and
// what the last step changed.

#include "DebuggerFixture.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

constexpr BreakSetting kNoBreak{};

// fact(A): a recursive subroutine that calls itself until A is zero.
constexpr std::string_view kRecursive = R"(
        .setw $FFFE,start
        .org $0100
start   lds #$E000
        ldaa #4
        jsr fact
after   ldab #1
        bra start
fact    deca
        beq done
        bsr fact
done    rts
)";

// main -> outer -> inner, each a JSR; the IRQ handler counts.
constexpr std::string_view kNested = R"(
        .setw $FFFE,start
        .setw $FFF8,irq
        .org $0100
start   lds #$E000
        sei
        jsr outer
back1   nop
        bra start
outer   ldaa #1
        jsr inner
back2   ldaa #2
        rts
inner   cli
        nop
        nop
        rts
irq     inc $40
        rti
)";

}  // namespace

TEST(StepOver, ARecursiveSubroutineRunsToTheNextInstruction) {
  DebuggerMachine m(kRecursive);
  m.stepTo(0x0105);  // jsr fact
  m.debugger.beginStepOver(kNoBreak);
  const SliceResult r = m.finish(7);  // several slices
  EXPECT_EQ(r.reason, StopReason::TargetReached);
  EXPECT_EQ(m->PC, 0x0108);  // after
  EXPECT_EQ(m->SP, 0xE000);
  EXPECT_EQ(m->A, 0);
}

TEST(StepOver, AnInterruptedSubroutineStillEndsAfterTheCall) {
  DebuggerMachine m(kNested);
  m.stepTo(0x0104);  // jsr outer
  m.debugger.requestInterrupt(Interrupt::Irq);  // masked until inner's CLI
  m.debugger.beginStepOver(kNoBreak);
  EXPECT_EQ(m.finish().reason, StopReason::TargetReached);
  EXPECT_EQ(m->PC, 0x0107);
  EXPECT_EQ(m->SP, 0xE000);
  EXPECT_EQ(m->memory[0x40], 1);  // the handler ran inside the stepped-over call
}

TEST(StepOver, AnyOtherInstructionIsOneStep) {
  DebuggerMachine m(kRecursive);
  m.debugger.beginStepOver(kNoBreak);
  EXPECT_EQ(m.finish().reason, StopReason::TargetReached);
  EXPECT_EQ(m->PC, 0x0103);
  EXPECT_EQ(m.debugger.executed(), 1u);
}

TEST(StepOut, ReturnsFromNestedCallsOneLevelAtATime) {
  DebuggerMachine m(kNested);
  m.stepTo(0x0112);  // inner's CLI
  m.debugger.beginStepOut(kNoBreak);
  EXPECT_EQ(m.finish().reason, StopReason::TargetReached);
  EXPECT_EQ(m->PC, 0x010F);  // back2
  m.debugger.beginStepOut(kNoBreak);
  EXPECT_EQ(m.finish().reason, StopReason::TargetReached);
  EXPECT_EQ(m->PC, 0x0107);  // back1
  EXPECT_EQ(m->SP, 0xE000);
}

TEST(Breakpoints, RunStopsBeforeTheInstructionAndContinuesPastIt) {
  DebuggerMachine m(kRecursive);
  m.debugger.setBreakpoint(0x010C);  // fact
  m.debugger.setBreakpoint(0x0108);  // after
  m.debugger.beginRun(kNoBreak);
  EXPECT_EQ(m.finish().reason, StopReason::Breakpoint);
  EXPECT_EQ(m->PC, 0x010C);
  EXPECT_EQ(m->A, 4);  // deca has not executed
  // Continuing executes the instruction at the breakpoint first; the recursion comes
  // back to fact three more times, then the Run reaches `after`.
  for (int a = 3; a >= 1; --a) {
    m.debugger.beginRun(kNoBreak);
    EXPECT_EQ(m.finish().reason, StopReason::Breakpoint);
    EXPECT_EQ(m->PC, 0x010C);
    EXPECT_EQ(m->A, a);
  }
  m.debugger.beginRun(kNoBreak);
  EXPECT_EQ(m.finish().reason, StopReason::Breakpoint);
  EXPECT_EQ(m->PC, 0x0108);
  EXPECT_FALSE(m.debugger.runEndsInReset());
}

TEST(Breakpoints, ManyAddressesAndLines) {
  DebuggerMachine m(kRecursive);
  for (unsigned a = 0x0200; a < 0x8000; a += 3) m.debugger.setBreakpoint(static_cast<std::uint16_t>(a));
  EXPECT_EQ(m.debugger.breakpoints().size(), (0x8000 - 0x0200 + 2) / 3);
  EXPECT_TRUE(m.debugger.clearBreakpoint(0x0203));
  EXPECT_FALSE(m.debugger.clearBreakpoint(0x0203));
  EXPECT_FALSE(m.debugger.hasBreakpoint(0x0203));
  m.debugger.clearBreakpoints();
  EXPECT_TRUE(m.debugger.breakpoints().empty());
  // Lines (0-based) with code have an address; the .setw line has bytes at $FFFE; a
  // blank line has none.
  EXPECT_EQ(m.debugger.addressOfLine(3), 0x0100);  // start
  EXPECT_EQ(m.debugger.addressOfLine(8), 0x010C);  // fact
  EXPECT_EQ(m.debugger.addressOfLine(1), 0xFFFE);
  EXPECT_EQ(m.debugger.addressOfLine(0), std::nullopt);
  EXPECT_EQ(m.debugger.addressOfLine(2), std::nullopt);  // .org: no bytes
  EXPECT_EQ(m.debugger.addressOfLine(99), std::nullopt);
}

TEST(RunTo, StopsWhenPcGetsThere) {
  DebuggerMachine m(kRecursive);
  m.debugger.beginRunTo(0x0111, kNoBreak);  // done
  EXPECT_EQ(m.finish().reason, StopReason::TargetReached);
  EXPECT_EQ(m->PC, 0x0111);
  EXPECT_EQ(m->A, 0);
}

TEST(Run, StopReasonsAndTheWindowsResetPolicy) {
  const RunPolicy window{.resetAfterUnconditionedRun = true};
  {
    // Off the end of the program: the window resets a Run that tested no condition.
    DebuggerMachine m(R"(
        .setw $FFFE,start
        .org $0100
start   nop
        nop
)");
    m.debugger.beginRun(kNoBreak, window);
    EXPECT_EQ(m.finish().reason, StopReason::ProgramEnd);
    EXPECT_TRUE(m.debugger.runEndsInReset());
  }
  {
    DebuggerMachine m(kRecursive);
    m.debugger.beginRun({BreakCondition::AccumulatorA, 2}, window);
    EXPECT_EQ(m.finish().reason, StopReason::BreakCondition);
    EXPECT_EQ(m->A, 2);
    EXPECT_FALSE(m.debugger.runEndsInReset());
  }
  {
    DebuggerMachine m(R"(
        .setw $FFFE,start
start   hcf
)",
                      CpuModel::M6800);
    m.debugger.beginRun(kNoBreak, window);
    EXPECT_EQ(m.finish().reason, StopReason::Halted);
    EXPECT_FALSE(m.debugger.runEndsInReset());  // the machine stays as HCF left it
  }
  {
    // done bra done: counted as an end only when asked for.
    DebuggerMachine m(R"(
        .setw $FFFE,start
start   ldaa #7
done    bra done
)");
    m.debugger.beginRun(kNoBreak, {.stopOnSelfLoop = true});
    EXPECT_EQ(m.finish().reason, StopReason::SelfLoop);
    EXPECT_EQ(m->PC, 0x0002);
    m.debugger.beginRun(kNoBreak);
    EXPECT_EQ(m.debugger.runSlice(10'000).reason, StopReason::Budget);
    m.debugger.stop();
    EXPECT_EQ(m.debugger.runSlice(1).reason, StopReason::Stopped);
  }
}

TEST(Run, WaitPassesTestTheConditionWithoutExecuting) {
  DebuggerMachine m(R"(
        .setw $FFFE,start
        .org $0100
start   wai
        ldab $FFF1
        bra start
)");
  m.debugger.beginRun(kNoBreak);
  SliceResult r = m.debugger.runSlice(100);
  EXPECT_EQ(r.reason, StopReason::Waiting);
  EXPECT_EQ(r.executed, 1u);
  EXPECT_TRUE(m.debugger.running());
  r = m.debugger.runSlice(100);  // still waiting: nothing executes
  EXPECT_EQ(r.reason, StopReason::Waiting);
  EXPECT_EQ(r.executed, 0u);
  EXPECT_EQ(m.debugger.storeKey(0x10), KeyClass::Other);  // Shift does not end the wait
  EXPECT_EQ(m.debugger.runSlice(100).executed, 0u);
  EXPECT_EQ(m.debugger.storeKey('A'), KeyClass::Character);
  r = m.debugger.runSlice(100);
  EXPECT_EQ(r.reason, StopReason::Waiting);  // back in WAI after ldab and bra
  EXPECT_EQ(r.executed, 3u);
  EXPECT_EQ(m->B, 'A');
  // A PC condition that holds while waiting stops at once.
  m.debugger.beginRun({BreakCondition::PcAddress, m->PC});
  r = m.debugger.runSlice(100);
  EXPECT_EQ(r.reason, StopReason::BreakCondition);
  EXPECT_EQ(r.executed, 0u);
}

TEST(LastChange, NamesTheRegistersFlagsAndBytesOfTheLastStep) {
  DebuggerMachine m(R"(
        .setw $FFFE,start
        .org $0100
start   ldaa #$80
        staa $10
        staa $10
        ldx #$1234
        stx $20
)");
  m.debugger.step();  // ldaa #$80: A, PC and N
  ChangeSet c = m.debugger.lastChange();
  EXPECT_EQ(c.registers, (1u << int(Register::A)) | (1u << int(Register::D)) | (1u << int(Register::PC)) |
                             (1u << int(Register::CCR)));
  EXPECT_EQ(c.flags, ccr::N);
  EXPECT_TRUE(c.bytes.empty());
  m.debugger.step();  // staa $10
  c = m.debugger.lastChange();
  EXPECT_EQ(c.bytes, std::vector<std::uint16_t>{0x10});
  m.debugger.step();  // the same byte again: written, not changed
  EXPECT_TRUE(m.debugger.lastChange().bytes.empty());
  m.debugger.step();
  m.debugger.step();  // stx $20
  EXPECT_EQ(m.debugger.lastChange().bytes, (std::vector<std::uint16_t>{0x20, 0x21}));
  m.debugger.poke(0x30, 9);
  EXPECT_EQ(m.debugger.lastChange().bytes, std::vector<std::uint16_t>{0x30});
  EXPECT_EQ(m.debugger.lastChange().registers, 0);
}

TEST(Symbols, LabelsBothWays) {
  DebuggerMachine m(kRecursive);
  EXPECT_EQ(m.debugger.symbolValue("FACT"), 0x010C);
  EXPECT_EQ(m.debugger.labelAt(0x0108), "after");
  EXPECT_EQ(m.debugger.labelAt(0x0109), std::nullopt);
  EXPECT_EQ(m.debugger.symbolValue("$10"), std::nullopt);
}
