// The fuzz targets of the debugger and of exercise files (FuzzTargets.h).

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/Debugger.h"
#include "exercise/CaseRun.h"
#include "exercise/ExerciseReader.h"
#include "fuzz/FuzzTargets.h"
#include "machine/SerialLine.h"
#include "tests/support/MachineSnapshot.h"

namespace tavrin::fuzz {

namespace {

// A failed check names its line, so that a finding says which property broke.
void check(bool condition, int line = __builtin_LINE()) {
  if (condition) return;
  std::fprintf(stderr, "check failed at SessionTargets.cpp:%d\n", line);
  std::abort();
}

// The input as a stream of bytes; past its end every byte reads as zero.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  [[nodiscard]] bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint16_t word() {
    const std::uint8_t hi = byte();
    return static_cast<std::uint16_t>(hi << 8 | byte());
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The machine at the start of a command, and how many steps the history held then.
struct Kept {
  test::Snapshot machine;
  std::uint64_t steps;
  std::vector<CallFrame> calls;   // the call stack then
  std::vector<std::uint8_t> devices;  // every device's state then
  std::string sent;                   // what the console had sent
};

std::vector<std::uint8_t> devicesOf(const Debugger& debugger) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < debugger.devices().deviceCount(); ++i) debugger.devices().device(i).save(out);
  return out;
}

// An exact chip with a console ACIA at $8004 and a PIA at $8008 on RAM: the devices, their
// interrupts and their notes in the history under the fuzzer.
Board deviceBoard(CpuModel model) {
  Board board;
  board.name = "fuzz";
  board.cpu = model;
  board.ranges.push_back({0x0000, 0xFFFF, MemoryKind::Ram, {}});
  BoardDevice acia;
  acia.kind = "mc6850";
  acia.name = "console";
  acia.base = 0x8004;
  acia.mirrorEvery = 0x40;
  acia.mirrorLast = 0x80FF;
  acia.console = true;
  acia.settings = {{"clock", 19200}};
  BoardDevice pia;
  pia.kind = "mc6821";
  pia.name = "pia";
  pia.base = 0x8008;
  board.devices = {acia, pia};
  return board;
}

BreakSetting breakSettingFrom(Bytes& in) {
  const std::uint8_t kind = in.byte();
  // Mostly no condition: a condition makes a run a string of one-instruction stretches.
  if (kind % 4 != 0) return {};
  return {static_cast<BreakCondition>(kind / 4 % 8), in.word()};
}

// A run of the debugger's loop, of at most a few thousand instructions, ended by Stop.
void runBriefly(Debugger& debugger, Bytes& in) {
  const std::uint64_t budget = 1 + in.word() % 4096;
  debugger.runSlice(budget);
  if (debugger.running()) debugger.stop();
}

}  // namespace

void debugSession(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 4;
  if (size < kHeader) return;
  Bytes header(data, kHeader);
  const std::uint8_t first = header.byte();
  const CpuModel model = static_cast<CpuModel>(first & 3);  // the teaching models and the exact chips
  // An exact chip may sit on a board with devices; its console delivers at once or paced.
  const bool devices = isExact(model) && (first & 4) != 0;
  const std::size_t commandBytes = std::min<std::size_t>(size - kHeader, header.byte() * 4u);
  const std::uint16_t vectors = header.word();

  // The rest after the commands is the program, from 0x0100 and again from where the
  // vectors point, so that interrupts and SWI lead somewhere.
  auto image = std::make_unique<std::array<std::uint8_t, 0x10000>>();
  image->fill(0);
  const std::uint8_t* program = data + kHeader + commandBytes;
  const std::size_t length = std::min<std::size_t>(size - kHeader - commandBytes, 0x4000);
  for (std::size_t i = 0; i < length; ++i) {
    (*image)[static_cast<std::uint16_t>(0x0100 + i)] = program[i];
    (*image)[static_cast<std::uint16_t>(vectors + i)] = program[i];
  }
  auto vector = [&](std::uint16_t at, std::uint16_t to) {
    (*image)[at] = static_cast<std::uint8_t>(to >> 8);
    (*image)[static_cast<std::uint16_t>(at + 1)] = static_cast<std::uint8_t>(to);
  };
  vector(kResetVector, 0x0100);
  const Vectors table = vectorsOf(model);
  vector(table.irq, vectors);
  vector(table.swi, static_cast<std::uint16_t>(vectors + 0x40));
  vector(table.nmi, static_cast<std::uint16_t>(vectors + 0x80));
  if (table.illegal != 0) vector(table.illegal, static_cast<std::uint16_t>(vectors + 0xC0));

  auto state = std::make_unique<MachineState>();
  state->cpuModel = model;
  Debugger debugger(*state);
  if (devices) {
    std::string error;
    check(debugger.setBoard(deviceBoard(model), error));
    debugger.devices().console()->setImmediate((first & 8) != 0);
  }
  debugger.loadImage(*image);
  auto sent = [&] {
    const SerialLine* line = debugger.devices().console();
    return line != nullptr ? line->sent() : std::string();
  };

  std::vector<Kept> kept;  // the states at the starts of earlier commands, oldest first
  constexpr std::size_t kMostKept = 16;
  Bytes in(data + kHeader, commandBytes);
  while (!in.empty()) {
    if (kept.size() == kMostKept) kept.erase(kept.begin());
    kept.push_back({test::Snapshot(*state), debugger.historySteps(), debugger.callStack(), devicesOf(debugger), sent()});
    const std::uint8_t command = in.byte();
    switch (command % 16) {
      case 0: debugger.step(); break;
      case 1: {
        // Back to the start of the command before this one, which must come back whole.
        kept.pop_back();
        if (kept.empty()) break;
        const Kept& earlier = kept.back();
        check(debugger.historySteps() >= earlier.steps);
        while (debugger.historySteps() > earlier.steps) check(debugger.stepBack());
        if (!(earlier.machine == test::Snapshot(*state))) {
          std::fprintf(stderr, "%s\n", test::difference(earlier.machine, test::Snapshot(*state)).c_str());
        }
        check(earlier.machine == test::Snapshot(*state));
        check(earlier.calls == debugger.callStack());
        check(earlier.devices == devicesOf(debugger));
        check(earlier.sent == sent());
        kept.pop_back();
        break;
      }
      case 2: debugger.beginRun(breakSettingFrom(in)); runBriefly(debugger, in); break;
      case 3: debugger.beginStepOver(breakSettingFrom(in)); runBriefly(debugger, in); break;
      case 4: debugger.beginStepOut(breakSettingFrom(in)); runBriefly(debugger, in); break;
      case 5: debugger.beginRunTo(in.word(), breakSettingFrom(in)); runBriefly(debugger, in); break;
      case 6: {
        const std::uint16_t address = in.word();
        if ((in.byte() & 1) != 0) {
          debugger.setBreakpoint(address);
        } else {
          debugger.clearBreakpoint(address);
        }
        break;
      }
      case 7:
        if (devices) {
          const char typed[] = {static_cast<char>(in.byte()), static_cast<char>(in.byte())};
          debugger.typeSerial(std::string_view(typed, 2));
        } else {
          debugger.storeKey(in.byte());
        }
        break;
      case 8: {
        const std::uint8_t how = in.byte();
        if (devices) {
          debugger.setPortInputs(how & 1, in.byte(), how >> 1 & 3);
          break;
        }
        debugger.storeMouseButton((how & 1) != 0 ? MouseButton::Right : MouseButton::Left, (how & 2) != 0);
        break;
      }
      case 9: {
        const int x = in.byte() * 3;
        const int y = in.byte() * 2;
        debugger.storePointerPosition(x, y, {});
        break;
      }
      case 10: {
        const std::uint16_t address = in.word();
        debugger.poke(address, in.byte());
        break;
      }
      case 11: {
        const std::uint8_t count = in.byte() % 8;
        std::vector<std::uint8_t> bytes;
        const std::uint16_t address = in.word();
        for (std::uint8_t i = 0; i < count; ++i) bytes.push_back(in.byte());
        if (std::size_t{address} + bytes.size() <= 0x10000) debugger.pokeBytes(address, bytes);
        break;
      }
      case 12: {
        const Register reg = kAllRegisters[in.byte() % std::size(kAllRegisters)];
        if (reg == Register::Y && !hasHC11Set(state->cpuModel)) break;  // the M6800 has no Y
        const std::uint16_t value = in.word();
        const bool wide = reg == Register::D || reg == Register::X || reg == Register::Y ||
                          reg == Register::SP || reg == Register::PC;
        debugger.setRegister(reg, wide ? value : static_cast<std::uint16_t>(value & 0xFF));
        break;
      }
      case 13: debugger.requestInterrupt((in.byte() & 1) != 0 ? Interrupt::Nmi : Interrupt::Irq); break;
      case 14: debugger.setModel(static_cast<CpuModel>(in.byte() & 3)); break;
      case 15:
        debugger.reset();
        kept.clear();
        break;
    }
    check(state->A <= 0xFF && state->B <= 0xFF && state->CCR <= 0xFF);
  }
  // And all the way back to the first state the history still holds.
  while (debugger.stepBack()) {
  }
  check(debugger.historySteps() == 0);
}

void readAndCheckExercise(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const exercise::ReadResult read = exercise::readExercise(text, "fuzz.toml");
  if (!read.exercise) {
    check(read.error.rfind("fuzz.toml", 0) == 0);
    return;
  }
  check(read.error.empty());
  exercise::Exercise exercise = *read.exercise;
  exercise.maxSteps = std::min<std::uint64_t>(exercise.maxSteps, 5000);
  // A program that sums the bytes from $40 to a zero into `result`, and waits for a key
  // if the sum is zero, so that the cases' presets, keys and interrupts all matter.
  constexpr std::string_view kProgram =
      "        .setw $FFFE,start\n"
      "        .setw $FFF8,irq\n"
      "start   clra\n"
      "        ldx #$40\n"
      "next    ldab 0,x\n"
      "        beq done\n"
      "        aba\n"
      "        inx\n"
      "        bra next\n"
      "done    staa result\n"
      "        bne idle\n"
      "        wai\n"
      "idle    bra idle\n"
      "irq     inc result\n"
      "        rti\n"
      "result  .byte 0\n";
  std::size_t checked = 0;
  for (const exercise::ExerciseCase& c : exercise.cases) {
    if (++checked > 8) break;
    const exercise::CaseResult result = exercise::checkCase(exercise, c, kProgram);
    check(result.name == c.name);
    check(result.passed == result.differences.empty());
  }
}

}  // namespace tavrin::fuzz
