#include "exercise/ProgramCheck.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "assembler/Assembler.h"

namespace tavrin::exercise {

namespace {

// Calls work(0) .. work(count - 1) on up to `jobs` threads, each taking the next index
// when it is done with one.
void parallelFor(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work) {
  if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min<std::size_t>(jobs, count);
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i = next++; i < count; i = next++) work(i);
  };
  std::vector<std::thread> pool;
  pool.reserve(threads - 1);
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& t : pool) t.join();
}

// Assembles the program once, for the assembler's warnings and to learn whether any case
// can run. Under cpu_strict a .cpu line choosing another model is an assembly error of
// its line, so the student sees where it is.
void assembleOnce(const Exercise& exercise, const ProgramSource& program, ProgramResult& result) {
  result.name = program.name;
  if (!program.error.empty()) {
    result.error = program.error;
    return;
  }
  auto state = std::make_unique<MachineState>();
  state->cpuModel = exercise.cpu;
  const AssemblyResult assembly = assemble(program.text, *state, {.fixedModel = exercise.cpuStrict});
  result.warnings = assemblyWarnings(assembly);
  if (!assembly.success) result.error = assemblyError(assembly);
}

std::string failureText(const std::exception& e) { return std::string("the check failed: ") + e.what(); }

}  // namespace

std::size_t ProgramResult::passed() const {
  return static_cast<std::size_t>(
      std::count_if(cases.begin(), cases.end(), [](const CaseResult& c) { return c.passed; }));
}

std::vector<ProgramResult> checkPrograms(const Exercise& exercise, const std::vector<ProgramSource>& programs,
                                         unsigned jobs, const std::atomic<bool>* cancel) {
  std::vector<ProgramResult> results(programs.size());
  parallelFor(programs.size(), jobs, [&](std::size_t i) {
    try {
      assembleOnce(exercise, programs[i], results[i]);
    } catch (const std::exception& e) {
      results[i].error = failureText(e);
    }
    results[i].cases.resize(exercise.cases.size());
  });

  // Then every case of every program that can run, one unit of work each, so that a few
  // programs with many cases keep every thread busy too.
  const std::size_t perProgram = exercise.cases.size();
  parallelFor(programs.size() * perProgram, jobs, [&](std::size_t unit) {
    ProgramResult& program = results[unit / perProgram];
    const ExerciseCase& c = exercise.cases[unit % perProgram];
    CaseResult& result = program.cases[unit % perProgram];
    if (!program.error.empty()) {
      result.name = c.name;
      result.differences = {program.error};
      return;
    }
    try {
      result = checkCase(exercise, c, programs[unit / perProgram].text, cancel);
    } catch (const std::exception& e) {
      result.name = c.name;
      result.passed = false;
      result.differences = {failureText(e)};
    }
  });
  return results;
}

ProgramResult checkProgram(const Exercise& exercise, const ProgramSource& program, unsigned jobs,
                           const std::atomic<bool>* cancel) {
  return std::move(checkPrograms(exercise, {program}, jobs, cancel).front());
}

}  // namespace tavrin::exercise
