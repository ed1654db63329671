// Instructions per second of the CPU core on small loops, for each model.

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>

#include "emulator/CpuCore.h"

using namespace tavrin;

namespace {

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

void runLoop(benchmark::State& bench, CpuModel model, std::initializer_list<std::uint8_t> code) {
  auto state = loadProgram(model, code);
  CpuCore cpu(*state);
  for (auto _ : bench) {
    for (int i = 0; i < 1000; ++i) cpu.executeNext();
  }
  benchmark::DoNotOptimize(state->A);
  bench.SetItemsProcessed(bench.iterations() * 1000);
}

// loop: ADDA #3 / ADCB #0 / INX / DECA / BNE loop / BRA loop
void arithmetic(benchmark::State& bench, CpuModel model) {
  runLoop(bench, model, {0x8B, 0x03, 0xC9, 0x00, 0x08, 0x4A, 0x26, 0xF8, 0x20, 0xF6});
}

// start: LDX #$2000
// loop:  LDAA 0,X / ADDA $20,X / STAA $40,X / INX / CPX #$2100 / BNE loop / BRA start
void memoryHeavy(benchmark::State& bench, CpuModel model) {
  runLoop(bench, model, {0xCE, 0x20, 0x00, 0xA6, 0x00, 0xAB, 0x20, 0xA7, 0x40, 0x08,
                         0x8C, 0x21, 0x00, 0x26, 0xF4, 0x20, 0xEF});
}

}  // namespace

BENCHMARK_CAPTURE(arithmetic, M6800, CpuModel::M6800);
BENCHMARK_CAPTURE(arithmetic, M6811, CpuModel::M6811);
BENCHMARK_CAPTURE(memoryHeavy, M6800, CpuModel::M6800);
BENCHMARK_CAPTURE(memoryHeavy, M6811, CpuModel::M6811);

BENCHMARK_MAIN();
