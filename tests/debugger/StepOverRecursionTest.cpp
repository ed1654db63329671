// Step over a call that recurses through the very same JSR: the instruction after it is
// reached by every inner return too, at a deeper stack, and only the return of the call
// stepped over ends the command.

#include "DebuggerFixture.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

// count(A): calls itself from `call` until A is zero; each return to `back` counts.
constexpr std::string_view kSameSite = R"(
        .setw $FFFE,start
        .org $0100
start   lds #$E000
        ldaa #4
        jsr count
after   nop
        bra start
count   deca
        beq out
call    jsr count
back    inc $40
out     rts
)";

}  // namespace

TEST(StepOver, RecursionThroughTheSameCallReturnsOnlyWhenTheOuterCallDoes) {
  struct Case {
    int depth;              // the call stepped over: 1 is the first pass through `call`
    std::uint8_t returns;   // returns to `back` counted before the step over ends there
  };
  // A = 4 makes three nested calls from `call` (A = 3, 2, 1 at the JSR). Stepping over
  // the one at depth d lets the 3 - d calls inside it return to `back` first.
  const Case cases[] = {{1, 2}, {2, 1}, {3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    for (const std::uint64_t slice : {std::uint64_t{1}, std::uint64_t{1000}}) {
      DebuggerMachine m(kSameSite);
      const std::uint16_t call = *m.debugger.symbolValue("call");
      const std::uint16_t back = *m.debugger.symbolValue("back");
      for (int d = 0; d < c.depth; ++d) {
        m.debugger.step();
        m.stepTo(call);
      }
      const std::uint16_t sp = m->SP;
      m.debugger.beginStepOver({});
      EXPECT_EQ(m.finish(slice).reason, StopReason::TargetReached);
      EXPECT_EQ(m->PC, back);
      EXPECT_EQ(m->SP, sp);  // the stack as it was at the call
      EXPECT_EQ(m->memory[0x40], c.returns);
    }
  }
}
