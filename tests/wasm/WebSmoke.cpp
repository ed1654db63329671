// Assembles and runs a small program on the core as the web build compiles it: through
// the workbench as the runner does, and through the exercise checker, which reads an
// exercise file (toml++) and writes its JSON report (nlohmann-json), and the built-in
// boards, compiled in. Prints one line per check and exits with 1 when one fails.

#include <cstdio>
#include <string>
#include <vector>

#include "board/BoardRegistry.h"
#include "exercise/ExerciseReader.h"
#include "exercise/ProgramCheck.h"
#include "exercise/Report.h"
#include "workbench/Workbench.h"

namespace {

// Adds 5 and 7 into A, keeps the sum at $0050 and writes "HI" at the top left corner of
// the screen.
constexpr const char* kProgram =
    "        .setw $FFFE,start\n"
    "start   ldaa #5\n"
    "        ldab #7\n"
    "        aba\n"
    "        staa $0050\n"
    "        ldx #$4849\n"
    "        stx $FB00\n";

constexpr const char* kExercise =
    "title = \"Add and greet\"\n"
    "[[case]]\n"
    "name = \"sum and greeting\"\n"
    "  [case.expect]\n"
    "  end = \"finished\"\n"
    "  registers = { A = 12, B = 7, X = \"$4849\" }\n"
    "  memory = { \"$0050\" = 12 }\n"
    "  display = { 0 = \"HI\" }\n";

int failures = 0;

void report(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  if (!ok) ++failures;
}

void runOnWorkbench() {
  tavrin::Workbench workbench(tavrin::CpuModel::M6811);
  workbench.setSource(kProgram);
  const bool assembled = workbench.assembleIfChanged();
  report(assembled, "the program assembles");
  if (!assembled) return;
  const tavrin::RunOutcome outcome = workbench.runHeadless({});
  const tavrin::MachineState& state = workbench.state();
  report(outcome.end == tavrin::RunEnd::ProgramEnd, "the run ends at the program's end");
  report(outcome.executed == 6, "six instructions run");
  report(state.A == 12 && state.B == 7 && state.X == 0x4849, "A = 12, B = 7, X = $4849");
  report(state.memory[0x0050] == 12, "the sum is at $0050");
}

void checkExercise() {
  namespace ex = tavrin::exercise;
  ex::ReadResult read = ex::readExercise(kExercise, "smoke.toml");
  report(read.exercise.has_value(), "the exercise reads" + (read.error.empty() ? "" : ": " + read.error));
  if (!read.exercise) return;
  const ex::ProgramResult result = ex::checkProgram(*read.exercise, {"smoke.asm", kProgram, ""}, 1);
  std::string why = result.error;
  for (const ex::CaseResult& c : result.cases) {
    for (const std::string& difference : c.differences) why += " " + difference;
  }
  report(result.error.empty() && result.cases.size() == 1 && result.allPassed(),
         "the exercise's case passes" + (why.empty() ? "" : ":" + why));
  const std::string json = ex::jsonReport(*read.exercise, "smoke.toml", {result});
  report(json.find("\"sum and greeting\"") != std::string::npos, "the JSON report names the case");
}

// The built-in boards come with the program: no file is read.
void findBoards() {
  report(tavrin::board::builtInBoards().size() >= 2, "the built-in boards are listed");
  std::string error;
  const auto board = tavrin::board::findBoard("teaching", error);
  report(board && board->name == "teaching" && board->devices.size() == 2,
         "the teaching board reads" + (error.empty() ? "" : ": " + error));
}

}  // namespace

int main() {
  runOnWorkbench();
  checkExercise();
  findBoards();
  return failures == 0 ? 0 : 1;
}
