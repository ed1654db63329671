// Exercises on a board: the board key, serial_in, serial_out and serial_out_starts, the
// endings monitor and serial, and the reader's faults for them. The program prints a
// question through the 6800 kit's monitor (PDATA1 $E07E, OUTEEE $E1D1), reads a key with
// INEEE ($E1AC, which prints it back), prints it in brackets and a line break, and jumps
// back to the monitor's command loop (CONTRL $E0E3).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercise/CaseRun.h"
#include "exercise/ExerciseReader.h"

using namespace tavrin;
using namespace tavrin::exercise;

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kAsk = R"(
OUTEEE  EQU     $E1D1
INEEE   EQU     $E1AC
PDATA1  EQU     $E07E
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
        LDAA    #$0D
        JSR     OUTEEE
        LDAA    #$0A
        JSR     OUTEEE
        JMP     $E0E3
ASK     FCC     /NAME?/
        FCB     4
        END     START
)";

Lines differences(const std::string& caseText) {
  const ReadResult r = readExercise("board = \"6800-kit\"\n[[case]]\n" + caseText, "kit.toml");
  if (!r.exercise) return {"not read: " + r.error};
  const Exercise& e = *r.exercise;
  return checkCase(e, e.cases.front(), kAsk).differences;
}

TEST(BoardCase, SerialTextsPassAndFailInTheirOwnWords) {
  struct Row {
    const char* caseText;
    Lines expected;
  };
  const Row rows[] = {
      {"serial_in = \"Q\"\n[case.expect]\nend = \"monitor\"\nserial_out = \"NAME?Q[Q]\\n\"\n", {}},
      {"serial_in = \"Q\"\n[case.expect]\nserial_out = \"NAME?Q[Q]\\r\\n\"\n", {}},  // finished: the monitor
      {"serial_in = \"Q\"\n[case.expect]\nserial_out_starts = \"NAME?\"\n", {}},
      {"serial_in = \"R\"\n[case.expect]\nserial_out = \"NAME?Q[Q]\\n\"\n",
       {"serial output: expected 'NAME?Q[Q]\\n', got 'NAME?R[R]\\n'"}},
      {"serial_in = \"Q\"\n[case.expect]\nserial_out_starts = \"NAMES\"\n",
       {"serial output: expected it to start with 'NAMES', got 'NAME?Q[Q]\\n'"}},
      // No key: the program waits in INEEE for ever.
      {"[case.expect]\nend = \"serial\"\nserial_out = \"NAME?\"\n", {}},
      {"[case.expect]\nend = \"monitor\"\n",
       {"ended waiting for serial input, expected monitor"}},
  };
  for (const Row& r : rows) EXPECT_EQ(differences(r.caseText), r.expected) << r.caseText;
}

TEST(BoardCase, ReaderFaultsOfBoards) {
  struct Row {
    std::string toml;
    std::string error;
  };
  const Row rows[] = {
      {"[[case]]\nserial_in = \"x\"\n",
       "ex.toml:2:13: case 1: key 'serial_in': the board teaching has no serial console (board = \"6800-kit\")"},
      {"[[case]]\n[case.expect]\nend = \"monitor\"\n",
       "ex.toml:3:7: case 1: key 'expect.end': the board teaching has no monitor to return to"},
      {"board = \"6800-kit\"\ncpu = \"6811\"\n[[case]]\n",
       "ex.toml:2:7: key 'cpu': the board 6800-kit has its own CPU, the MC6800"},
      {"board = \"6800-kit\"\n[[case]]\n[case.expect]\nend = \"done\"\n",
       "ex.toml:4:7: case 1: key 'expect.end': takes finished, end, loop, break, hcf, wait, limit, undefined, "
       "monitor or serial, not 'done'"},
      {"board = 5\n[[case]]\n", "ex.toml:1:9: key 'board': takes a string, not an integer"},
  };
  for (const Row& r : rows) {
    const ReadResult got = readExercise(r.toml, "ex.toml");
    EXPECT_FALSE(got.exercise) << r.toml;
    EXPECT_EQ(got.error, r.error) << r.toml;
  }
  // An unknown board is named, and a board file's path is taken beside the exercise file.
  const ReadResult unknown = readExercise("board = \"nosuch\"\n[[case]]\n", "ex.toml");
  EXPECT_NE(unknown.error.find("ex.toml:1:9: key 'board': "), std::string::npos) << unknown.error;
  EXPECT_NE(unknown.error.find("nosuch"), std::string::npos) << unknown.error;
  const ReadResult beside = readExercise("board = \"course.toml\"\n[[case]]\n", "/no/such/dir/ex.toml");
  EXPECT_NE(beside.error.find("/no/such/dir/course.toml"), std::string::npos) << beside.error;
}

TEST(BoardCase, ABoardFixesTheModelAndExercisesWithoutOneKeepTheTeachingBoard) {
  const ReadResult kitFile = readExercise("board = \"6800-kit\"\n[[case]]\n", "kit.toml");
  ASSERT_TRUE(kitFile.exercise) << kitFile.error;
  EXPECT_EQ(kitFile.exercise->cpu, CpuModel::MC6800);
  const ReadResult plain = readExercise("[[case]]\n", "plain.toml");
  ASSERT_TRUE(plain.exercise) << plain.error;
  EXPECT_FALSE(plain.exercise->board);
  // A machine left on the kit by an earlier case goes back to the teaching board.
  MachineState state;
  Debugger debugger(state);
  EXPECT_TRUE(prepareCase(debugger, *kitFile.exercise, kitFile.exercise->cases.front(), kAsk).error.empty());
  EXPECT_EQ(debugger.board().name, "6800-kit");
  EXPECT_TRUE(prepareCase(debugger, *plain.exercise, plain.exercise->cases.front(), "        nop\n").error.empty());
  EXPECT_EQ(debugger.board().name, "teaching");
}

// A memory preset over the kit's ROM or empty space cannot be made: the case does not run,
// and says why.
TEST(BoardCase, APresetOverRomOrEmptySpaceIsTheCasesError) {
  for (const auto& [preset, refusal] : {std::pair{"\"$E000\" = [1]", "$E000 is ROM on the board 6800-kit"},
                                        std::pair{"\"$9000\" = [1, 2]", "$9000 holds no memory on the board 6800-kit"}}) {
    const ReadResult r = readExercise(std::string("board = \"6800-kit\"\n[[case]]\nmemory = { ") + preset + " }\n", "kit.toml");
    ASSERT_TRUE(r.exercise) << r.error;
    MachineState state;
    Debugger debugger(state);
    const std::string error = prepareCase(debugger, *r.exercise, r.exercise->cases.front(), kAsk).error;
    EXPECT_NE(error.find(refusal), std::string::npos) << error;
  }
}

}  // namespace
