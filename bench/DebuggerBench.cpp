// The debugger's Run loop with the history recorded and without it, stepping with the
// longest records, and stepping back.
// The same two loops as the CPU benchmark, run through Debugger::runSlice in slices of
// 1,000 instructions (what a front end does between two looks at its events). The long
// run records 100 million instructions and reports the process's peak memory: run it in
// a process of its own (scripts/bench does) for the figure to mean the run alone.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "debugger/Debugger.h"

using namespace tavrin;

namespace {

constexpr std::string_view kArithmetic = R"(
        .setw $FFFE,loop
        .org $0100
loop    adda #3
        adcb #0
        inx
        deca
        bne loop
        bra loop
)";

constexpr std::string_view kMemoryHeavy = R"(
        .setw $FFFE,start
        .org $0100
start   ldx #$2000
loop    ldaa 0,x
        adda $20,x
        staa $40,x
        inx
        cpx #$2100
        bne loop
        bra start
)";

// SWI's vector leads back to the LDS before it: the longest records there are, SWI's
// frame, every other instruction.
constexpr std::string_view kSwiEveryOther = R"(
        .setw $FFFE,start
        .setw $FFFA,start
start   lds #$E000
        swi
)";

struct Machine {
  std::unique_ptr<MachineState> state = std::make_unique<MachineState>();
  Debugger debugger{*state};
  Machine(std::string_view source, CpuModel model, bool record) {
    state->cpuModel = model;
    debugger.assemble(source);
    debugger.setRecording(record);
    debugger.beginRun({});
  }
};

void runSlices(benchmark::State& bench, std::string_view source, CpuModel model, bool record) {
  Machine m(source, model, record);
  for (auto _ : bench) {
    // Start again when the journal is full, so every iteration pays for recording alone.
    if (record && m.debugger.historySteps() > 8'000'000) {
      m.debugger.reset();
      m.debugger.beginRun({});
    }
    benchmark::DoNotOptimize(m.debugger.runSlice(1000));
  }
  bench.SetItemsProcessed(bench.iterations() * 1000);
}

void stepBack(benchmark::State& bench) {
  Machine m(kMemoryHeavy, CpuModel::M6811, true);
  for (auto _ : bench) {
    bench.PauseTiming();
    m.debugger.reset();
    m.debugger.beginRun({});
    for (int i = 0; i < 1000; ++i) m.debugger.runSlice(1000);
    bench.ResumeTiming();
    for (int i = 0; i < 1'000'000; ++i) m.debugger.stepBack();
  }
  bench.SetItemsProcessed(bench.iterations() * 1'000'000);
}

// One instruction at a time, as the console's step and the window's Step record them,
// each with the opening of its stretch: the longest steps. bytes_per_step is what the
// history's promise rests on (at most History::kMostInstructionStepBytes).
void steppedWorstRecorded(benchmark::State& bench) {
  Machine m(kSwiEveryOther, CpuModel::M6811, true);
  double bytesPerStep = 0;
  for (auto _ : bench) {
    if (m.debugger.historySteps() > 8'000'000) m.debugger.reset();
    for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(m.debugger.step());
    if (m.debugger.history().bytesUsed() > (std::size_t{64} << 20)) {
      bytesPerStep = static_cast<double>(m.debugger.history().bytesUsed()) /
                     static_cast<double>(m.debugger.historySteps());
    }
  }
  bench.counters["bytes_per_step"] = bytesPerStep;
  bench.SetItemsProcessed(bench.iterations() * 1000);
}

// The process's peak resident memory in MiB (VmHWM), 0 where the system does not say.
double peakMiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The page faults the process has taken so far (minor and major).
double pageFaults() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

void longRunRecorded(benchmark::State& bench) {
  constexpr std::uint64_t kInstructions = 100'000'000;
  const double faultsBefore = pageFaults();
  for (auto _ : bench) {
    Machine m(kMemoryHeavy, CpuModel::M6811, true);
    for (std::uint64_t done = 0; done < kInstructions; done += 1'000'000) m.debugger.runSlice(1'000'000);
    bench.counters["history_MiB"] = static_cast<double>(m.debugger.history().bytesUsed()) / (1 << 20);
    bench.counters["steps_kept"] = static_cast<double>(m.debugger.historySteps());
  }
  bench.counters["peak_MiB"] = peakMiB();
  // Filling 256 MiB costs 65,536 faults of 4 KiB pages; a history that took new memory
  // for every chunk once full would pay as many again for every 256 MiB it records.
  bench.counters["page_faults"] =
      benchmark::Counter((pageFaults() - faultsBefore) / static_cast<double>(bench.iterations()));
  bench.SetItemsProcessed(bench.iterations() * static_cast<std::int64_t>(kInstructions));
}

}  // namespace

BENCHMARK_CAPTURE(runSlices, arithmetic_M6800_plain, kArithmetic, CpuModel::M6800, false);
BENCHMARK_CAPTURE(runSlices, arithmetic_M6800_recorded, kArithmetic, CpuModel::M6800, true);
BENCHMARK_CAPTURE(runSlices, arithmetic_M6811_plain, kArithmetic, CpuModel::M6811, false);
BENCHMARK_CAPTURE(runSlices, arithmetic_M6811_recorded, kArithmetic, CpuModel::M6811, true);
BENCHMARK_CAPTURE(runSlices, memoryHeavy_M6800_plain, kMemoryHeavy, CpuModel::M6800, false);
BENCHMARK_CAPTURE(runSlices, memoryHeavy_M6800_recorded, kMemoryHeavy, CpuModel::M6800, true);
BENCHMARK_CAPTURE(runSlices, memoryHeavy_M6811_plain, kMemoryHeavy, CpuModel::M6811, false);
BENCHMARK_CAPTURE(runSlices, memoryHeavy_M6811_recorded, kMemoryHeavy, CpuModel::M6811, true);
BENCHMARK(steppedWorstRecorded);
BENCHMARK(stepBack)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(longRunRecorded)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
