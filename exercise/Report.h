#pragma once

// The results of a check, written out: a table for a terminal, JUnit XML and JSON for
// the tools that collect them. `exerciseName` is the exercise file as the grader named it.

#include <string>
#include <string_view>
#include <vector>

#include "exercise/Exercise.h"
#include "exercise/ProgramCheck.h"

namespace tavrin::exercise {

// One row per program: its name, passed/total and its first failure, the assembler's
// warnings under it, and a last line that counts the programs that passed every case.
// With `verbose`, every case under its program, a failing one with all its differences.
std::string tableReport(const Exercise& exercise, std::string_view exerciseName,
                        const std::vector<ProgramResult>& results, bool verbose);

// One testsuite per program, one testcase per case, the differences in the failure text;
// the warnings in the testsuite's system-err.
std::string junitReport(const Exercise& exercise, std::string_view exerciseName,
                        const std::vector<ProgramResult>& results);

// The same as JSON: the exercise, then each program with its cases.
std::string jsonReport(const Exercise& exercise, std::string_view exerciseName,
                       const std::vector<ProgramResult>& results);

}  // namespace tavrin::exercise
