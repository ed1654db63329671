// Source lines per second of the assembler on generated 50,000-line programs.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assembler/Assembler.h"

using namespace tavrin;

namespace {

constexpr int kLines = 50000;

// A program of ordinary shape in blocks of ten lines: a comment, labels, immediate,
// direct and extended operands, a constant, a backward branch, a forward subroutine
// call, a preset and a blank line. It fills about 60 KiB.
std::string mixedProgram() {
  std::string s;
  constexpr int kBlocks = kLines / 10;
  for (int k = 0; k < kBlocks; ++k) {
    const std::string n = std::to_string(k);
    s += "* block " + n + "\n";
    s += "l" + n + "      ldaa #" + std::to_string(k % 256) + "\n";
    s += "        staa $" + std::to_string(10 + k % 80) + "      ; direct\n";
    s += "c" + n + "      .equ " + n + "\n";
    s += "        bne l" + n + "\n";
    s += "        .setb $FA00," + std::to_string(k % 256) + "\n";
    s += "        jsr l" + std::to_string(k + 1) + "\n";
    s += "        ldab c" + n + "\n";
    s += "        nop\n";
    s += "\n";
  }
  s += "l" + std::to_string(kBlocks) + "  rts\n";
  return s;
}

// A symbol-heavy program: 25,000 presets that name constants defined further down,
// then the 25,000 constants.
std::string manyNames() {
  std::string s;
  constexpr int kNames = kLines / 2;
  for (int i = 0; i < kNames; ++i) s += "        .setw $FF00, value" + std::to_string(i) + "\n";
  for (int i = 0; i < kNames; ++i) {
    s += "Value" + std::to_string(i) + "  .equ " + std::to_string(i) + "\n";
  }
  return s;
}

void assembleSource(benchmark::State& bench, const std::string& source, CpuModel model) {
  auto state = std::make_unique<MachineState>();
  state->cpuModel = model;
  const AssemblyResult check = assemble(source, *state);
  if (!check.success) {
    bench.SkipWithError(check.output.substr(0, 200).c_str());
    return;
  }
  for (auto _ : bench) {
    state->cpuModel = model;
    AssemblyResult result = assemble(source, *state);
    benchmark::DoNotOptimize(result);
  }
  bench.counters["lines"] =
      benchmark::Counter(static_cast<double>(kLines), benchmark::Counter::kIsIterationInvariantRate);
}

void mixed(benchmark::State& bench, CpuModel model) {
  static const std::string source = mixedProgram();
  assembleSource(bench, source, model);
}

void names(benchmark::State& bench) {
  static const std::string source = manyNames();
  assembleSource(bench, source, CpuModel::M6811);
}

}  // namespace

BENCHMARK_CAPTURE(mixed, M6800, CpuModel::M6800)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mixed, M6811, CpuModel::M6811)->Unit(benchmark::kMillisecond);
BENCHMARK(names)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
