// Replays every input kept under fuzz/regressions through the fuzz targets' bodies. An
// input that once broke the assembler, the CPU core, the debugger, the exercise reader,
// the runner's console, its option reader or the board files' reader aborts this test if
// it ever does again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace {

std::vector<std::filesystem::path> inputsIn(const char* folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TAVRIN_FUZZ_REGRESSIONS) / folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void replay(const char* folder, void (*target)(const std::uint8_t*, std::size_t)) {
  const auto files = inputsIn(folder);
  ASSERT_FALSE(files.empty()) << "no inputs under fuzz/regressions/" << folder;
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const std::string bytes = contents(file);
    target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

}  // namespace

TEST(FuzzRegressions, Assembler) { replay("assembler", &tavrin::fuzz::assembleAndRun); }

TEST(FuzzRegressions, Cpu) { replay("cpu", &tavrin::fuzz::runMachine); }

TEST(FuzzRegressions, Debugger) { replay("debugger", &tavrin::fuzz::debugSession); }

TEST(FuzzRegressions, Exercise) { replay("exercise", &tavrin::fuzz::readAndCheckExercise); }

TEST(FuzzRegressions, Console) { replay("console", &tavrin::fuzz::consoleSession); }

TEST(FuzzRegressions, Options) { replay("options", &tavrin::fuzz::parseAndRunOptions); }

TEST(FuzzRegressions, Board) { replay("board", &tavrin::fuzz::readBoardFile); }
