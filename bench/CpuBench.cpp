// Instructions per second of the CPU core on small loops, for each model: one batch of
// one instruction after another (as Step executes them), batches of many with and
// without the history, and batches that watch (a Break At condition on a register or
// memory, a watchpoint).

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "cpu/CpuCore.h"
#include "cpu/History.h"
#include "machine/DeviceBus.h"
#include "machine/SerialLine.h"

using namespace tavrin;

namespace {

// loop: ADDA #3 / ADCB #0 / INX / DECA / BNE loop / BRA loop
constexpr std::initializer_list<std::uint8_t> kArithmetic = {0x8B, 0x03, 0xC9, 0x00, 0x08,
                                                             0x4A, 0x26, 0xF8, 0x20, 0xF6};

// start: LDX #$2000
// loop:  LDAA 0,X / ADDA $20,X / STAA $40,X / INX / CPX #$2100 / BNE loop / BRA start
constexpr std::initializer_list<std::uint8_t> kMemoryHeavy = {0xCE, 0x20, 0x00, 0xA6, 0x00, 0xAB,
                                                              0x20, 0xA7, 0x40, 0x08, 0x8C, 0x21,
                                                              0x00, 0x26, 0xF4, 0x20, 0xEF};

std::unique_ptr<MachineState> loadProgram(CpuModel model, std::initializer_list<std::uint8_t> code) {
  auto state = std::make_unique<MachineState>();
  std::uint16_t a = 0x0100;
  for (std::uint8_t b : code) state->memory[a++] = b;
  state->memory[0xFFFE] = 0x01;
  state->memory[0xFFFF] = 0x00;
  state->cpuModel = model;
  state->reset();
  return state;
}

constexpr int kPerIteration = 100'000;

void batchOfOne(benchmark::State& bench, CpuModel model, std::initializer_list<std::uint8_t> code) {
  auto state = loadProgram(model, code);
  CpuCore cpu(*state);
  for (auto _ : bench) {
    for (int i = 0; i < kPerIteration; ++i) benchmark::DoNotOptimize(cpu.run(1));
  }
  benchmark::DoNotOptimize(state->A);
  bench.SetItemsProcessed(bench.iterations() * kPerIteration);
}

// The stops a Run of the debugger sets: the program end and a breakpoint bitmap.
void batch(benchmark::State& bench, CpuModel model, std::initializer_list<std::uint8_t> code) {
  auto state = loadProgram(model, code);
  CpuCore cpu(*state);
  static constexpr std::uint64_t kNoBreakpoints[0x10000 / 64] = {};
  const BatchStops stops{.breakpoints = kNoBreakpoints, .programEnd = true};
  for (auto _ : bench) benchmark::DoNotOptimize(cpu.run(kPerIteration, stops));
  bench.SetItemsProcessed(bench.iterations() * kPerIteration);
}

// Every instruction recorded; the journal is cleared before it reaches its budget, so
// every iteration pays for recording, not for dropping old chunks.
void batchRecorded(benchmark::State& bench, CpuModel model, std::initializer_list<std::uint8_t> code) {
  auto state = loadProgram(model, code);
  CpuCore cpu(*state);
  History history;
  const BatchStops stops{.programEnd = true};
  for (auto _ : bench) {
    if (history.steps() > 8'000'000) {
      bench.PauseTiming();
      history.clear();
      bench.ResumeTiming();
    }
    benchmark::DoNotOptimize(cpu.run(kPerIteration, stops, history));
  }
  bench.SetItemsProcessed(bench.iterations() * kPerIteration);
}

// The debugger's stops with a Break At condition that never holds on the memory-heavy loop
// (A stays $00, B and SP never change, X runs from $2000 to $2100, nothing writes $3000),
// or a watchpoint on a byte it never touches: the batch that watches, against `batch`.
struct Watched {
  BreakSetting breakAt;
  WatchAccess watch;  // with breakAt Disabled: a watchpoint on $3000
};

void batchWatching(benchmark::State& bench, CpuModel model, Watched what, bool record) {
  auto state = loadProgram(model, kMemoryHeavy);
  CpuCore cpu(*state);
  History history;
  static constexpr std::uint64_t kNoBreakpoints[0x10000 / 64] = {};
  const std::vector<Watchpoint> watchpoints = {{0x3000, 1, what.watch}};
  BatchStops stops{.breakAt = what.breakAt, .breakpoints = kNoBreakpoints, .programEnd = true};
  if (what.breakAt.condition == BreakCondition::Disabled) stops.watchpoints = &watchpoints;
  for (auto _ : bench) {
    if (record && history.steps() > 8'000'000) {
      bench.PauseTiming();
      history.clear();
      bench.ResumeTiming();
    }
    benchmark::DoNotOptimize(record ? cpu.run(kPerIteration, stops, history) : cpu.run(kPerIteration, stops));
  }
  bench.SetItemsProcessed(bench.iterations() * kPerIteration);
}

// The 6800 kit's console: an MC6850 at $8004 (mirrored every $40 up to $8FFF) on a board of
// RAM. The program sets it up and then polls it: for a byte that never comes, or to send one
// character after another, as a monitor's INEEE and OUTEEE do. Board batches of the MC6800
// through the device bus, plain and recorded.
// receive: LDAA #$03 / STAA $8004 / LDAA #$15 / STAA $8004 / loop: LDAA $8004 / ASRA / BCC loop
// send:    (the same set-up) / loop: LDAB $8004 / ASRB / ASRB / BCC loop / STAA $8005 / INCA / BRA loop
constexpr std::initializer_list<std::uint8_t> kAciaSetUp = {0x86, 0x03, 0xB7, 0x80, 0x04, 0x86, 0x15, 0xB7, 0x80, 0x04};
constexpr std::initializer_list<std::uint8_t> kPollReceive = {0xB6, 0x80, 0x04, 0x47, 0x24, 0xFA};
constexpr std::initializer_list<std::uint8_t> kPollSend = {0xF6, 0x80, 0x04, 0x57, 0x57, 0x24, 0xF9,
                                                           0xB7, 0x80, 0x05, 0x4C, 0x20, 0xF3};

void batchOnTheKit(benchmark::State& bench, std::initializer_list<std::uint8_t> loop, bool record) {
  Board board;
  board.name = "bench";
  board.cpu = CpuModel::MC6800;
  board.ranges.push_back({0x0000, 0x7FFF, MemoryKind::Ram, {}});
  board.ranges.push_back({0xF000, 0xFFFF, MemoryKind::Ram, {}});
  BoardDevice acia;
  acia.kind = "mc6850";
  acia.name = "console";
  acia.base = 0x8004;
  acia.mirrorEvery = 0x40;
  acia.mirrorLast = 0x8FFF;
  acia.console = true;
  board.devices.push_back(acia);
  DeviceBus bus(board);
  std::vector<std::uint8_t> code(kAciaSetUp);
  code.insert(code.end(), loop.begin(), loop.end());
  auto state = std::make_unique<MachineState>();
  state->devices = &bus;
  bus.layOut(*state);
  std::uint16_t a = 0x0100;
  for (std::uint8_t b : code) state->memory[a++] = b;
  state->memory[0xFFFE] = 0x01;
  state->memory[0xFFFF] = 0x00;
  state->cpuModel = CpuModel::MC6800;
  state->reset();
  CpuCore cpu(*state);
  History history;
  for (auto _ : bench) {
    if (history.steps() > 8'000'000 || bus.console()->sent().size() > 50'000'000) {
      bench.PauseTiming();
      history.clear();
      bus.forgetNotes();
      bus.console()->clear();
      bench.ResumeTiming();
    }
    benchmark::DoNotOptimize(record ? cpu.run(kPerIteration, {}, history) : cpu.run(kPerIteration, {}));
  }
  bench.SetItemsProcessed(bench.iterations() * kPerIteration);
  state->devices = nullptr;
}

constexpr Watched kConditionA{{BreakCondition::AccumulatorA, 0x55}, WatchAccess::Write};
constexpr Watched kConditionB{{BreakCondition::AccumulatorB, 0x55}, WatchAccess::Write};
constexpr Watched kConditionX{{BreakCondition::XRegister, 0x3000}, WatchAccess::Write};
constexpr Watched kConditionSp{{BreakCondition::SpAddress, 0x0000}, WatchAccess::Write};
constexpr Watched kConditionMemory{{BreakCondition::MemoryChanged, 0x3000}, WatchAccess::Write};
constexpr Watched kWatchWrites{{}, WatchAccess::Write};
constexpr Watched kWatchReadsAndWrites{{}, WatchAccess::ReadWrite};

}  // namespace

BENCHMARK_CAPTURE(batchOfOne, arithmetic_M6800, CpuModel::M6800, kArithmetic);
BENCHMARK_CAPTURE(batchOfOne, arithmetic_M6811, CpuModel::M6811, kArithmetic);
BENCHMARK_CAPTURE(batchOfOne, memoryHeavy_M6800, CpuModel::M6800, kMemoryHeavy);
BENCHMARK_CAPTURE(batchOfOne, memoryHeavy_M6811, CpuModel::M6811, kMemoryHeavy);
BENCHMARK_CAPTURE(batch, arithmetic_M6800, CpuModel::M6800, kArithmetic);
BENCHMARK_CAPTURE(batch, arithmetic_M6811, CpuModel::M6811, kArithmetic);
BENCHMARK_CAPTURE(batch, memoryHeavy_M6800, CpuModel::M6800, kMemoryHeavy);
BENCHMARK_CAPTURE(batch, memoryHeavy_M6811, CpuModel::M6811, kMemoryHeavy);
BENCHMARK_CAPTURE(batchRecorded, arithmetic_M6800, CpuModel::M6800, kArithmetic);
BENCHMARK_CAPTURE(batchRecorded, arithmetic_M6811, CpuModel::M6811, kArithmetic);
BENCHMARK_CAPTURE(batchRecorded, memoryHeavy_M6800, CpuModel::M6800, kMemoryHeavy);
BENCHMARK_CAPTURE(batchRecorded, memoryHeavy_M6811, CpuModel::M6811, kMemoryHeavy);

BENCHMARK_CAPTURE(batchOnTheKit, pollReceive_MC6800, kPollReceive, false);
BENCHMARK_CAPTURE(batchOnTheKit, pollSend_MC6800, kPollSend, false);
BENCHMARK_CAPTURE(batchOnTheKit, pollReceive_recorded_MC6800, kPollReceive, true);
BENCHMARK_CAPTURE(batchWatching, conditionA_M6811, CpuModel::M6811, kConditionA, false);
BENCHMARK_CAPTURE(batchWatching, conditionB_M6811, CpuModel::M6811, kConditionB, false);
BENCHMARK_CAPTURE(batchWatching, conditionX_M6811, CpuModel::M6811, kConditionX, false);
BENCHMARK_CAPTURE(batchWatching, conditionSP_M6811, CpuModel::M6811, kConditionSp, false);
BENCHMARK_CAPTURE(batchWatching, memoryChanged_M6811, CpuModel::M6811, kConditionMemory, false);
BENCHMARK_CAPTURE(batchWatching, watchWrites_M6811, CpuModel::M6811, kWatchWrites, false);
BENCHMARK_CAPTURE(batchWatching, watchReadsAndWrites_M6811, CpuModel::M6811, kWatchReadsAndWrites, false);
BENCHMARK_CAPTURE(batchWatching, conditionA_M6800, CpuModel::M6800, kConditionA, false);
BENCHMARK_CAPTURE(batchWatching, memoryChanged_M6800, CpuModel::M6800, kConditionMemory, false);
BENCHMARK_CAPTURE(batchWatching, watchReadsAndWrites_M6800, CpuModel::M6800, kWatchReadsAndWrites, false);
BENCHMARK_CAPTURE(batchWatching, conditionA_recorded_M6811, CpuModel::M6811, kConditionA, true);
BENCHMARK_CAPTURE(batchWatching, conditionX_recorded_M6811, CpuModel::M6811, kConditionX, true);
BENCHMARK_CAPTURE(batchWatching, memoryChanged_recorded_M6811, CpuModel::M6811, kConditionMemory, true);
BENCHMARK_CAPTURE(batchWatching, watchReadsAndWrites_recorded_M6811, CpuModel::M6811, kWatchReadsAndWrites, true);

BENCHMARK_MAIN();
