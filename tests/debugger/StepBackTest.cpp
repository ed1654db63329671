// Step back is exact: each program runs forward while every whole-machine state is
// recorded, with outside changes mixed in, then steps back to the start and must meet
// every recorded state again, in reverse.

#include <functional>
#include <vector>

#include "DebuggerFixture.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Subroutines, pushes and pulls, a display write, a 16-bit store, a read-modify-write.
constexpr std::string_view kStackWork = R"(
        .setw $FFFE,start
start   lds #$E000
        ldx #$FB00
        ldaa #'A
loop    psha
        jsr show
        pula
        inca
        cmpa #'E
        bne loop
        stx $80
        inc $80
        bra start
show    staa 0,x
        inx
        rts
)";

// The main loop lets IRQs in; the handler counts them; an NMI handler sets a mark.
constexpr std::string_view kInterrupts = R"(
        .setw $FFFE,start
        .setw $FFF8,irq
        .setw $FFFC,nmi
start   lds #$E000
        clr $40
        cli
wait    ldab $40
        cmpb #3
        bne wait
        swi
        bra start
irq     inc $40
        rti
nmi     ldaa #$55
        staa $41
        rti
        .setw $FFFA,soft
soft    ldx #$1234
        rti
)";

// Reads keys through WAI and echoes each onto the screen.
constexpr std::string_view kKeys = R"(
        .setw $FFFE,start
start   ldx #$FB00
next    wai
        ldaa $FFF1
        staa 0,x
        inx
        bra next
)";

struct Case {
  const char* name;
  std::string_view source;
  CpuModel model;
  int steps;
  // An outside change made before step `n` (or nothing).
  std::function<void(Debugger&, int n)> outside;
};

const Case kCases[] = {
    {"stack work M6800", kStackWork, CpuModel::M6800, 300, nullptr},
    {"stack work M6811, hand edits", kStackWork, CpuModel::M6811, 300,
     [](Debugger& d, int n) {
       if (n % 37 == 5) d.setRegister(Register::A, static_cast<std::uint16_t>(n));
       if (n % 41 == 7) d.poke(0x0080, static_cast<std::uint8_t>(n));
       if (n % 53 == 9) d.setRegister(Register::X, 0xFB10);
     }},
    {"interrupts", kInterrupts, CpuModel::M6811, 400,
     [](Debugger& d, int n) {
       if (n % 23 == 3) d.requestInterrupt(Interrupt::Irq);
       if (n == 150) d.requestInterrupt(Interrupt::Nmi);
     }},
    {"interrupts M6800", kInterrupts, CpuModel::M6800, 400,
     [](Debugger& d, int n) {
       if (n % 19 == 2) d.requestInterrupt(Interrupt::Irq);
       if (n == 77) d.requestInterrupt(Interrupt::Nmi);
     }},
    {"WAI with keys and the mouse", kKeys, CpuModel::M6811, 120,
     [](Debugger& d, int n) {  // one change at most: each is a step of its own
       if (d.state().waitingForInput && n % 3 == 0) {
         d.storeKey(static_cast<std::uint8_t>('A' + n % 26));
       } else if (n % 10 == 4) {
         d.storeMouseButton(MouseButton::Left, n % 20 == 4);
       } else if (n % 7 == 1) {
         d.storePointerPosition(n * 3, n * 5, CharacterCell{8, 11});
       }
     }},
};

}  // namespace

TEST(StepBack, ReturnsThroughEveryStateToTheStart) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    DebuggerMachine m(c.source, c.model);
    std::vector<Snapshot> states;
    states.emplace_back(*m.state);
    for (int n = 0; n < c.steps; ++n) {
      if (c.outside) {
        c.outside(m.debugger, n);
        if (!(Snapshot(*m.state) == states.back())) states.emplace_back(*m.state);
      }
      m.debugger.step();
      states.emplace_back(*m.state);
    }
    EXPECT_EQ(m.debugger.historySteps(), states.size() - 1);
    for (std::size_t i = states.size() - 1; i-- > 0;) {
      ASSERT_TRUE(m.debugger.stepBack()) << "at state " << i;
      const Snapshot now(*m.state);
      ASSERT_TRUE(now == states[i]) << "at state " << i << ": " << difference(states[i], now);
    }
    EXPECT_FALSE(m.debugger.stepBack());  // the start of the history
  }
}

TEST(StepBack, HistoryEndsAtAssemblyAndReset) {
  DebuggerMachine m(kStackWork);
  for (int i = 0; i < 10; ++i) m.debugger.step();
  m.debugger.reset();
  EXPECT_FALSE(m.debugger.stepBack());
  for (int i = 0; i < 10; ++i) m.debugger.step();
  m.debugger.assemble(kStackWork);
  EXPECT_FALSE(m.debugger.stepBack());
}

TEST(StepBack, AfterHaltAndCatchFire) {
  // HCF stops the machine; stepping back lets it run again from before.
  DebuggerMachine m(R"(
        .setw $FFFE,start
start   ldaa #1
        hcf
)",
                    CpuModel::M6800);
  m.debugger.step();
  const Snapshot before(*m.state);
  m.debugger.step();
  EXPECT_TRUE(m->halted);
  EXPECT_EQ(m.debugger.step(), 0);  // nothing executes after HCF
  ASSERT_TRUE(m.debugger.stepBack());
  EXPECT_TRUE(Snapshot(*m.state) == before);
}

TEST(StepBack, TheOldestStepsDropOutOfABudget) {
  // A budget of 4 MiB holds a few hundred thousand steps: a long run keeps the newest.
  auto state = std::make_unique<MachineState>();
  History small(4u << 20);
  for (int i = 0; i < 2'000'000; ++i) {
    small.begin(*state);
    small.noteWrite(static_cast<std::uint16_t>(i), 0);
    state->PC = static_cast<std::uint16_t>(i + 1);
    small.end(*state);
  }
  EXPECT_LE(small.bytesUsed(), 4u << 20);
  EXPECT_GT(small.steps(), 100'000u);
  EXPECT_LT(small.steps(), 2'000'000u);
  const std::uint64_t kept = small.steps();
  for (std::uint64_t i = 0; i < kept; ++i) ASSERT_TRUE(small.undo(*state));
  EXPECT_FALSE(small.undo(*state));
  // The oldest step kept was the one that left PC at 2,000,000 - kept + 1: undoing it
  // gives its starting PC back.
  EXPECT_EQ(state->PC, static_cast<std::uint16_t>(2'000'000 - kept));
}
