// `tavrin-cli debug`, driven as a grader drives it: commands on standard input (or in a
// script), one answer per command on standard output. The state lines are worked out from
// the MC68HC11 manual's cycle counts: LDAA immediate 2, JSR extended 6, ASLA 2, RTS 5,
// STAA direct 3, WAI 14, LDAB extended 4, BRA 3.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/CliSupport.h"

using tavrin::test::cli;
using tavrin::test::lines;
using tavrin::test::ProcessResult;
using tavrin::test::TempFile;

namespace {

// Line 1 .org / 2 0100: LDAA #5 / 3 0102: JSR twice / 4 0105: STAA $40 / 5 0107: WAI /
// 6 0108: LDAB $FFF1 / 7 010B: BRA done / 8 010D: ASLA / 9 010E: RTS
const char* const kProgram =
    "        .org $100\n"
    "start   ldaa #5\n"
    "        jsr twice\n"
    "        staa $40\n"
    "        wai\n"
    "        ldab $FFF1\n"
    "done    bra done\n"
    "twice   asla\n"
    "        rts\n"
    "        .setw $FFFE,start\n";

// The state lines of kProgram along its way.
const std::string kStart = "PC=0100 IR=0000 A=00 B=00 X=0000 Y=0000 SP=F000 CCR=C0 CYC=0  0100: ldaa #$05";
const std::string kAtJsr = "PC=0102 IR=0086 A=05 B=00 X=0000 Y=0000 SP=F000 CCR=C0 CYC=2  0102: jsr $010D";
const std::string kAtRts = "PC=010E IR=0048 A=0A B=00 X=0000 Y=0000 SP=EFFE CCR=C0 CYC=10  010E: rts";
const std::string kAtStaa = "PC=0105 IR=0039 A=0A B=00 X=0000 Y=0000 SP=F000 CCR=C0 CYC=15  0105: staa $40";
const std::string kAfterWai = "PC=0108 IR=003E A=0A B=00 X=0000 Y=0000 SP=F000 CCR=C0 CYC=32  0108: ldab $FFF1";

ProcessResult debug(const std::string& source, const std::string& commands, std::vector<std::string> options = {}) {
  TempFile file(source);
  std::vector<std::string> args = {"debug"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back(file.path());
  return cli(args, commands);
}

// "0100: 86 05           ldaa #$05"
std::string row(const std::string& address, const std::string& bytes, const std::string& text) {
  return address + ": " + bytes + std::string(14 - bytes.size() + 2, ' ') + text;
}

void expectAnswers(const ProcessResult& p, const std::vector<std::string>& expected) {
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(lines(p.out), expected);
}

}  // namespace

TEST(Console, StepsForwardOverOutAndBack) {
  const ProcessResult p = debug(kProgram,
                                "back\n"
                                "o\n"       // LDAA is no call: one step
                                "s 2\n"     // JSR, ASLA
                                "out\n"     // RTS
                                "b 3\n"
                                "over\n"    // the whole call
                                "b\n"
                                "b 10\n"    // as far as the history goes
                                "to :4\n"
                                "to twice\n");  // STAA, then WAI waits for a key
  expectAnswers(p, {kStart,
                    "error: no earlier state",
                    kAtJsr,
                    kAtRts,
                    kAtStaa,
                    kAtJsr,
                    kAtStaa,
                    kAtRts,
                    kStart,
                    kAtStaa,
                    "stopped: waiting for a key (key C stores one)",
                    kAfterWai});
}

TEST(Console, RunsToBreakpointsConditionsKeysAndLimits) {
  const ProcessResult p = debug(kProgram,
                                "br :4\n"
                                "br done\n"
                                "breaks\n"
                                "r\n"
                                "r\n"
                                "key a\n"
                                "r\n"
                                "del :7\n"
                                "r 10\n"
                                "cond pc=$10B\n"
                                "r\n"
                                "cond off\n"
                                "del all\n"
                                "breaks\n");
  const std::string atDone = "PC=010B IR=00F6 A=0A B=41 X=0000 Y=0000 SP=F000 CCR=C0 CYC=36  010B: bra $010B";
  expectAnswers(p, {kStart,
                    "breakpoint 0105 (line 4)",
                    "breakpoint 010B (line 7)",
                    "breakpoint 0105 (line 4)",
                    "breakpoint 010B (line 7)",
                    "stopped: breakpoint 0105",
                    kAtStaa,
                    "stopped: waiting for a key (key C stores one)",
                    kAfterWai,
                    "FFF1: 41",
                    "stopped: breakpoint 010B",
                    atDone,
                    "deleted breakpoint 010B (line 7)",
                    "stopped: 10 instructions run",
                    "PC=010B IR=0020 A=0A B=41 X=0000 Y=0000 SP=F000 CCR=C0 CYC=66  010B: bra $010B",
                    "break condition PC=010B",
                    "stopped: break condition PC=010B",
                    "PC=010B IR=0020 A=0A B=41 X=0000 Y=0000 SP=F000 CCR=C0 CYC=69  010B: bra $010B",
                    "break condition off",
                    "deleted 1 breakpoint",
                    "no breakpoints"});
}

TEST(Console, RunStopsAtTheEndAddressAndOnHcf) {
  const ProcessResult ends = debug("        ldaa #1\n        ldab #2\n", "r\n");
  expectAnswers(ends, {"PC=0000 IR=0000 A=00 B=00 X=0000 Y=0000 SP=F000 CCR=C0 CYC=0  0000: ldaa #$01",
                       "stopped: end address 0004",
                       "PC=0004 IR=00C6 A=01 B=02 X=0000 Y=0000 SP=F000 CCR=C0 CYC=4  0004: .byte $00"});

  const ProcessResult halts = debug("        ldaa #1\n        hcf\n", "r\ns\nset Y=1\n", {"--cpu", "6800"});
  EXPECT_EQ(halts.status, 0);
  const std::vector<std::string> got = lines(halts.out);
  ASSERT_EQ(got.size(), 5u) << halts.out;
  EXPECT_EQ(got[1], "stopped: HCF");
  EXPECT_EQ(got[3], "error: halted by HCF; reset starts the program again");
  EXPECT_EQ(got[4], "error: the M6800 has no Y register");
}

TEST(Console, ShowsRegistersMemoryInstructionsAndCycles) {
  const ProcessResult p = debug(kProgram,
                                "regs\n"
                                "s\n"
                                "mem $100 5\n"
                                "mem start\n"
                                "mem $FFFE 2\n"
                                "dis\n"
                                "dis twice 2\n"
                                "cycles\n");
  expectAnswers(p, {kStart,
                    kStart,
                    "H=0 I=0 N=0 Z=0 V=0 C=0 D=0000",
                    kAtJsr,
                    "0100: 86 05 BD 01 0D",
                    "0100: 86 05 BD 01 0D 97 40 3E F6 FF F1 20 FE 48 39 00",
                    "FFFE: 01 00",
                    row("0102", "BD 01 0D", "jsr $010D"),
                    row("0105", "97 40", "staa $40"),
                    row("0107", "3E", "wai"),
                    row("0108", "F6 FF F1", "ldab $FFF1"),
                    row("010B", "20 FE", "bra $010B"),
                    row("010D", "48", "asla"),
                    row("010E", "39", "rts"),
                    row("010F", "00", ".byte $00"),
                    row("010D", "48", "asla"),
                    row("010E", "39", "rts"),
                    "2 cycles"});
}

TEST(Console, ChangesFromOutsideAreStepsOfTheHistory) {
  const ProcessResult p = debug(kProgram,
                                "set A=$7F\n"
                                "set d=$1234\n"
                                "set y=1\n"
                                "poke $40=1,2,$FF\n"
                                "key 7\n"
                                "key 13\n"
                                "irq\n"
                                "nmi\n"
                                "b 8\n"
                                "mem $40 3\n"
                                "mem $FFF0 2\n"
                                "b\n"
                                "poke $40=9\n"
                                "reset\n"
                                "b\n"
                                "mem $40 1\n");
  expectAnswers(p, {kStart,
                    "PC=0100 IR=0000 A=7F B=00 X=0000 Y=0000 SP=F000 CCR=C0 CYC=0  0100: ldaa #$05",
                    "PC=0100 IR=0000 A=12 B=34 X=0000 Y=0000 SP=F000 CCR=C0 CYC=0  0100: ldaa #$05",
                    "PC=0100 IR=0000 A=12 B=34 X=0000 Y=0001 SP=F000 CCR=C0 CYC=0  0100: ldaa #$05",
                    "0040: 01 02 FF",
                    "FFF1: 37",
                    "FFF0: 0D",
                    "IRQ requested",
                    "NMI requested",
                    kStart,
                    "0040: 00 00 00",
                    "FFF0: 00 00",
                    "error: no earlier state",
                    "0040: 09",
                    kStart,  // a reset keeps memory and forgets the history
                    "error: no earlier state",
                    "0040: 09"});
}

TEST(Console, LinesThatCannotBeReadGetAnErrorAndTheSessionGoesOn) {
  const ProcessResult p = debug(kProgram,
                                "frob\n"
                                "s zz\n"
                                "s 0\n"
                                "mem $12345\n"
                                "mem $FFFF 2\n"
                                "br :1\n"
                                "br :0\n"
                                "br nowhere\n"
                                "to\n"
                                "set Q=1\n"
                                "set A=$100\n"
                                "key ?\n"
                                "step 1 2\n"
                                "regs now\n"
                                "cond x\n"
                                "# a comment\n"
                                "\n"
                                "STEP\n"
                                "ste\n"
                                "quit\n"
                                "s\n");
  expectAnswers(p, {kStart,
                    "error: unknown command 'frob'",
                    "error: 'zz' is not a whole number",
                    "error: 0 is too small (at least 1)",
                    "error: $12345 is too big (0 to $FFFF)",
                    "error: mem $FFFF 2 runs past $FFFF",
                    "error: line 1 has no code",
                    "error: bad line number :0: 0 is too small (at least 1)",
                    "error: 'nowhere' is neither a number nor a label of the program",
                    "error: to needs an address or :LINE",
                    "error: unknown register 'Q' (A, B, D, X, Y, SP, PC or CCR)",
                    "error: $100 is too big (0 to $FF)",
                    "error: key takes a letter, a digit or a key code such as $0D, not '?'",
                    "error: step takes at most 1 argument",
                    "error: regs takes no arguments",
                    "error: cond takes COND=VALUE or off",
                    kAtJsr,
                    "PC=010D IR=00BD A=05 B=00 X=0000 Y=0000 SP=EFFE CCR=C0 CYC=8  010D: asla"});
}

TEST(Console, SessionsFromScriptsAndImages) {
  // A script replaces standard input.
  TempFile script("s\n");
  const ProcessResult scripted = debug(kProgram, "s\ns\n", {"--script", script.path()});
  expectAnswers(scripted, {kStart, kAtJsr});

  // An image starts at --pc, and that start is no step to undo.
  std::string image(65536, '\0');
  image[0x200] = '\x86';  // LDAA #$5A
  image[0x201] = '\x5A';
  TempFile file(image, ".bin");
  const ProcessResult loaded = cli({"debug", "--image", file.path(), "--pc", "$200"}, "s\nb\nb\n");
  const std::string atStart = "PC=0200 IR=0000 A=00 B=00 X=0000 Y=0000 SP=F000 CCR=C0 CYC=0  0200: ldaa #$5A";
  expectAnswers(loaded, {atStart, "PC=0202 IR=0086 A=5A B=00 X=0000 Y=0000 SP=F000 CCR=C0 CYC=2  0202: .byte $00",
                         atStart, "error: no earlier state"});

  // A program that does not assemble ends the session as run ends.
  const ProcessResult failed = debug("        frob\n", "s\n");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "Assembling program... \nSyntax Error at line 1: Invalid Opcode: 'frob'\n");
  EXPECT_EQ(debug(kProgram, "", {"--script", "/nonexistent/commands"}).status, 2);
}
