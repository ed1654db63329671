#pragma once

// A machine and its CPU core for the instruction tests: bytes are placed in memory by
// hand, the registers are set directly, and each step() is one executeNext().

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "emulator/CpuCore.h"
#include "machine/MachineState.h"

namespace tavrin::test {

// Where a test places the instruction under test.
inline constexpr std::uint16_t kOrigin = 0x1000;
inline constexpr std::uint16_t kStack = 0x8000;

// Condition-code bits, short names for the tables.
inline constexpr std::uint8_t H = ccr::H;
inline constexpr std::uint8_t I = ccr::I;
inline constexpr std::uint8_t N = ccr::N;
inline constexpr std::uint8_t Z = ccr::Z;
inline constexpr std::uint8_t V = ccr::V;
inline constexpr std::uint8_t C = ccr::C;
inline constexpr std::uint8_t kBase = ccr::Unused;  // 0xC0: bits 7 and 6 as reset leaves them

inline const char* modelName(CpuModel model) {
  return model == CpuModel::M6800 ? "M6800" : "M6811";
}

inline constexpr CpuModel kBothModels[] = {CpuModel::M6800, CpuModel::M6811};

using Bytes = std::vector<std::uint8_t>;

// The programmer's registers, compared as one value.
struct Registers {
  std::uint16_t A = 0;
  std::uint16_t B = 0;
  std::uint16_t X = 0;
  std::uint16_t Y = 0;
  std::uint16_t SP = kStack;
  std::uint16_t CCR = kBase;
  bool operator==(const Registers&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Registers& r) {
  const auto flags = out.flags();
  out << std::hex << std::uppercase << "A=" << r.A << " B=" << r.B << " X=" << r.X
      << " Y=" << r.Y << " SP=" << r.SP << " CCR=" << r.CCR;
  out.flags(flags);
  return out;
}

class CpuTestMachine {
 public:
  explicit CpuTestMachine(CpuModel model, std::uint16_t pc = kOrigin) {
    state_->cpuModel = model;
    state_->PC = pc;
    state_->SP = kStack;
    state_->CCR = kBase;
  }

  MachineState& state() { return *state_; }
  MachineState* operator->() { return state_.get(); }
  std::uint8_t& mem(std::uint16_t address) { return state_->memory[address]; }

  void load(std::uint16_t address, const Bytes& bytes) {
    for (std::uint8_t b : bytes) state_->memory[address++] = b;
  }
  void load(std::uint16_t address, std::initializer_list<std::uint8_t> bytes) {
    load(address, Bytes(bytes));
  }

  void setRegisters(const Registers& r) {
    state_->A = r.A;
    state_->B = r.B;
    state_->X = r.X;
    state_->Y = r.Y;
    state_->SP = r.SP;
    state_->CCR = r.CCR;
  }
  Registers registers() const {
    return {state_->A, state_->B, state_->X, state_->Y, state_->SP, state_->CCR};
  }

  std::uint16_t step() { return cpu_.executeNext(); }

  // Steps until PC equals `end`; false when it does not get there within `limit` steps.
  bool runTo(std::uint16_t end, int limit = 10000) {
    for (int i = 0; i < limit; ++i) {
      if (state_->PC == end) return true;
      step();
    }
    return state_->PC == end;
  }

 private:
  std::unique_ptr<MachineState> state_ = std::make_unique<MachineState>();
  CpuCore cpu_{*state_};
};

}  // namespace tavrin::test
