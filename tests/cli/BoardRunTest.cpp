// The runner and the console on a board: --board and its errors, --boards, what a program
// sends through the 6800 kit's monitor routines (OUTEEE $E1D1, PDATA1 $E07E) on standard
// output, what it reads through INEEE ($E1AC, which prints each key back) from
// --serial-in, the endings of a board (returned to the monitor, waiting for serial input),
// --cycles, --pc under the monitor, and the console's serial and send. Expected texts are
// what the programs are written to print; cycle counts come from the MC6800's timing table.

#include <string>
#include <vector>

#include "board/BoardRegistry.h"
#include "tests/cli/CliSupport.h"

namespace tavrin::test {
namespace {

constexpr const char* kRoutines = R"(
OUTEEE  EQU     $E1D1
INEEE   EQU     $E1AC
PDATA1  EQU     $E07E
CONTRL  EQU     $E0E3
)";

// Prints a question, reads a key (which INEEE prints back), prints it in brackets and
// goes back to the monitor's command loop.
const std::string kAsk = std::string(kRoutines) + R"(
        ORG     $0100
START   LDX     #ASK
        JSR     PDATA1
        JSR     INEEE
        TAB
        LDAA    #'[
        JSR     OUTEEE
        TBA
        JSR     OUTEEE
        LDAA    #']
        JSR     OUTEEE
        JMP     CONTRL
ASK     FCC     /NAME?/
        FCB     4
        END     START
)";

// Prints back every key it reads, for ever.
const std::string kEcho = std::string(kRoutines) + R"(
        NAM     ECHO
        ORG     $0100
LOOP    JSR     INEEE
        BRA     LOOP
        END     LOOP
)";

// Two starts: FIRST prints 1 and returns by SWI ($0105), after which the monitor prints
// its register dump; SECOND ($0106) prints 2 and jumps to CONTRL.
const std::string kTwoStarts = std::string(kRoutines) + R"(
        NAM     STARTS
        ORG     $0100
FIRST   LDAA    #'1
        JSR     OUTEEE
        SWI
SECOND  LDAA    #'2
        JSR     OUTEEE
        JMP     CONTRL
        END     FIRST
)";

ProcessResult kit(std::vector<std::string> args, const std::string& source, const std::string& input = {}) {
  static int n = 0;
  const TempFile file(source, (".kit" + std::to_string(n++) + ".asm").c_str());
  args.insert(args.begin(), {"run", "--board", "6800-kit"});
  args.push_back(file.path());
  return cli(args, input);
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(BoardRun, ProgramSpeaksThroughTheMonitorOnStandardOutput) {
  const ProcessResult p = kit({"--serial-in", "Q"}, kAsk);
  EXPECT_EQ(p.status, 0) << p.err;
  const std::vector<std::string> out = lines(p.out);
  ASSERT_EQ(out.size(), 2u) << p.out;
  EXPECT_EQ(out[0], "NAME?Q[Q]");
  EXPECT_EQ(out[1].substr(0, 3), "PC=") << out[1];
  EXPECT_EQ(p.err, "stopped: returned to the monitor\n");
}

TEST(BoardRun, SerialInputEscapesAndStandardInput) {
  struct Row {
    std::vector<std::string> args;
    std::string input;
    std::string sent;  // printed back by INEEE, CR for each Enter
  };
  const Row rows[] = {
      {{"--serial-in", "hi\\n"}, "", "hi\r"},
      {{"--serial-in", "\\x41\\\\b"}, "", "A\\b"},
      {{"--serial-in", "-"}, "ab\ncd\r\n", "ab\rcd\r"},
      {{"--serial-in", ""}, "", ""},
  };
  for (const Row& r : rows) {
    const ProcessResult p = kit(r.args, kEcho, r.input);
    EXPECT_EQ(p.status, 4) << r.args[1] << ": " << p.err;
    EXPECT_EQ(p.err, "stopped: waiting for serial input\n") << r.args[1];
    // The register line starts a line of its own.
    const std::string before = r.sent.empty() ? "PC=" : r.sent + "\nPC=";
    EXPECT_EQ(p.out.substr(0, before.size()), before) << r.args[1];
  }
}

TEST(BoardRun, MalformedSerialEscapesAreUsageErrors) {
  for (const char* text : {"\\q", "a\\", "\\x4", "\\xZZ"}) {
    const ProcessResult p = kit({"--serial-in", text}, kEcho);
    EXPECT_EQ(p.status, 2) << text;
    EXPECT_NE(p.err.find("--serial-in " + std::string(text) + ": "), std::string::npos) << p.err;
    EXPECT_TRUE(p.out.empty()) << p.out;
  }
}

TEST(BoardRun, StartAtALabelOrAnAddressAndEndEitherWay) {
  const ProcessResult first = kit({}, kTwoStarts);
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out.substr(0, 3), "1\r\n");
  EXPECT_NE(first.out.find(" 0105 "), std::string::npos) << first.out;  // the SWI's address in the dump
  EXPECT_EQ(first.err, "stopped: returned to the monitor\n");
  for (const char* pc : {"SECOND", "second", "$0106"}) {
    const ProcessResult p = kit({"--pc", pc}, kTwoStarts);
    EXPECT_EQ(p.status, 0) << pc << ": " << p.err;
    EXPECT_EQ(firstLine(p.out), "2") << pc;
    EXPECT_EQ(p.err, "stopped: returned to the monitor\n") << pc;
  }
  const ProcessResult missing = kit({"--pc", "THIRD"}, kTwoStarts);
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "tavrin-cli: --pc THIRD: the program has no such label\n");
}

// The monitor's ROM lies above the program's end: a run that is in it between two of
// its slices, or at every instruction of a trace, goes on.
TEST(BoardRun, RunsAndTracesGoOnThroughTheMonitorsRom) {
  const std::string stars = std::string(kRoutines) + R"(
        NAM     STARS
        ORG     $0100
S       LDX     #8000
L       LDAA    #'*
        JSR     OUTEEE
        DEX
        BNE     L
        SWI
        END     S
)";
  const ProcessResult p = kit({}, stars);
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.out.substr(0, 8001), std::string(8000, '*') + "\r");  // the register dump's new line
  EXPECT_EQ(p.err, "stopped: returned to the monitor\n");

  const ProcessResult traced = kit({"--trace"}, kTwoStarts);
  EXPECT_EQ(traced.status, 0) << traced.err;
  EXPECT_EQ(traced.err, "stopped: returned to the monitor\n");
  EXPECT_NE(traced.out.find("E1D1: pshb"), std::string::npos) << traced.out;
}

TEST(BoardRun, CyclesStopAtTheFirstInstructionBoundaryAtOrAfterTheLimit) {
  // BRA takes 4 cycles on the MC6800: 102 cycles end after the 26th, at 104.
  const std::string loop = "        NAM     LOOP\n        ORG     $0100\nLOOP    BRA     LOOP\n        END     LOOP\n";
  const ProcessResult p = kit({"--cycles", "102", "--stats"}, loop);
  EXPECT_EQ(p.status, 3) << p.err;
  EXPECT_EQ(firstLine(p.err), "stopped: cycle limit (102 cycles)");
  EXPECT_NE(p.err.find("26 instructions in"), std::string::npos) << p.err;
  EXPECT_NE(p.err.find(", 104 cycles"), std::string::npos) << p.err;
}

TEST(BoardRun, BoardErrorsAreUsageErrors) {
  const TempFile program("        NOP\n");
  const TempFile badBoard("name = \"broken\"\ncpu = 6800\nclock_hz = \"fast\"\n", ".toml");
  struct Row {
    std::vector<std::string> args;
    std::string mentions;
  };
  const Row rows[] = {
      {{"run", "--board", "nosuch", program.path()}, "nosuch"},
      {{"run", "--board", "6800-kit", "--cpu", "6811", program.path()}, "the board 6800-kit has its own CPU"},
      {{"debug", "--board", "6800-kit", "--cpu", "mc68hc11", program.path()}, "has its own CPU, the MC6800"},
      {{"run", "--board", badBoard.path(), program.path()}, badBoard.path()},
      {{"run", "--board", "/no/such/board.toml", program.path()}, "/no/such/board.toml"},
      {{"run", "--serial-in", "x", program.path()}, "the board teaching has no serial console"},
      {{"run", "--pc", "$0100", program.path()}, "--pc goes with --image"},
      {{"run", "--board", "6800-kit", "--poke", "$E000=1", program.path()}, "$E000 is ROM on the board 6800-kit"},
      {{"run", "--cycles", "0", program.path()}, "--cycles 0"},
  };
  for (const Row& r : rows) {
    const ProcessResult p = cli(r.args);
    EXPECT_EQ(p.status, 2) << r.mentions;
    EXPECT_NE(p.err.find(r.mentions), std::string::npos) << p.err;
    EXPECT_TRUE(p.out.empty()) << p.out;
  }
}

TEST(BoardRun, TheTeachingBoardStaysTheDefaultWhateverTheCpu) {
  // $FB00 is the teaching board's screen, RAM on it; the exact MC6800 runs there too.
  const TempFile program("        .setw $FFFE,start\n        .org $0100\nstart   ldaa #$41\n        staa $FB00\n");
  const ProcessResult p = cli({"run", "--cpu", "mc6800", "--memory", "$FB00:1", program.path()});
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_NE(p.out.find("FB00: 41"), std::string::npos) << p.out;
}

TEST(BoardRun, BoardsAreListedWithTheirDescriptions) {
  const ProcessResult p = cli({"--boards"});
  EXPECT_EQ(p.status, 0) << p.err;
  const std::vector<std::string> out = lines(p.out);
  EXPECT_EQ(p.out.substr(0, 10), "teaching  ");
  for (const board::BoardSummary& b : board::builtInBoards()) {
    bool listed = false;
    for (const std::string& line : out) {
      listed = listed || (line.substr(0, b.name.size() + 1) == b.name + " " && line.ends_with(b.description));
    }
    EXPECT_TRUE(listed) << b.name << "\n" << p.out;
  }
}

TEST(BoardConsole, SendTypesAndSerialShowsWhatWasSent) {
  const TempFile program(kEcho);
  const ProcessResult p = cli({"debug", "--board", "6800-kit", program.path()},
                              "serial\nsend  a b\\n\nrun\nserial\nsend \\q\nsend\n");
  EXPECT_EQ(p.status, 0) << p.err;
  const std::vector<std::string> out = lines(p.out);
  ASSERT_EQ(out.size(), 8u) << p.out;
  EXPECT_EQ(out[1], "nothing sent");
  EXPECT_EQ(out[2], "typed 4 bytes");
  EXPECT_EQ(out[3], "stopped: waiting for serial input (send TEXT types some)");
  EXPECT_EQ(out[5], "a b");  // printed back, the CR of Enter as a line break
  EXPECT_EQ(out[6], "error: send \\q: \\q is no escape (\\n, \\xNN or \\\\)");
  EXPECT_EQ(out[7], "error: send needs TEXT (\\n is Enter, \\xNN a byte, \\\\ a backslash)");

  const TempFile teaching("        nop\n");
  const ProcessResult t = cli({"debug", teaching.path()}, "serial\nsend x\n");
  EXPECT_EQ(t.out.substr(t.out.find('\n') + 1),
            "error: the board teaching has no serial console\nerror: the board teaching has no serial console\n");
}

TEST(BoardDisasm, TheBoardsRomIsMemoryToo) {
  // OUTEEE starts with PSHB ($37) on the kit's monitor ROM.
  const TempFile program("        ORG     $0100\n        NOP\n");
  const ProcessResult p = cli({"disasm", "--board", "6800-kit", "--from", "$E1D1", "--to", "$E1D1", program.path()});
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_EQ(p.out.substr(0, 8), "E1D1: 37") << p.out;
}

}  // namespace
}  // namespace tavrin::test
