#pragma once

// Helpers for the assembler tests: assemble a text on a fresh machine and read back
// what it wrote.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/Assembler.h"
#include "machine/MachineState.h"

namespace tavrin::test {

struct Assembled {
  std::unique_ptr<MachineState> state = std::make_unique<MachineState>();
  AssemblyResult result;
};

inline Assembled assembleText(std::string_view source, CpuModel model) {
  Assembled a;
  a.state->cpuModel = model;
  a.result = assemble(source, *a.state);
  return a;
}

inline std::vector<std::uint8_t> bytesAt(const MachineState& s, std::uint16_t address,
                                         std::size_t count) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < count; ++i) {
    bytes.push_back(s.memory[static_cast<std::uint16_t>(address + i)]);
  }
  return bytes;
}

// Every byte the program wrote, from the listing, in order.
inline std::vector<std::uint8_t> allListedBytes(const AssemblyResult& r) {
  std::vector<std::uint8_t> bytes;
  for (const ListingLine& l : r.listing) bytes.insert(bytes.end(), l.bytes.begin(), l.bytes.end());
  return bytes;
}

inline const char* modelName(CpuModel m) { return m == CpuModel::M6800 ? "M6800" : "M6811"; }

// The output pane's text at the start of an assembly, and after a clean one.
inline constexpr std::string_view kStart = "Assembling program... ";
inline constexpr std::string_view kClean = "Assembling program... \r\nSyntax Check: OK\r\n";

// The report text for an error on a line.
inline std::string lineReport(int line, std::string_view message, std::string_view quoted) {
  return "\r\nSyntax Error at line " + std::to_string(line) + ": " + std::string(message) +
         " '" + std::string(quoted) + "'\r\n";
}

// The report text without line number.
inline std::string plainReport(std::string_view message, std::string_view quoted) {
  return "\r\nSyntax Error: " + std::string(message) + " '" + std::string(quoted) + "'\r\n";
}

// Bytes expected at one address.
struct Chunk {
  std::uint16_t address;
  std::vector<std::uint8_t> bytes;
};

// A source that assembles and writes exactly these chunks (and nothing else).
struct BytesRow {
  const char* source;
  CpuModel model;
  std::vector<Chunk> chunks;
};

inline void expectBytes(const BytesRow& r) {
  const Assembled a = assembleText(r.source, r.model);
  SCOPED_TRACE(std::string(r.source) + " on " + modelName(r.model));
  ASSERT_TRUE(a.result.success) << a.result.output;
  std::size_t total = 0;
  for (const Chunk& c : r.chunks) {
    EXPECT_EQ(bytesAt(*a.state, c.address, c.bytes.size()), c.bytes) << "at " << c.address;
    total += c.bytes.size();
  }
  EXPECT_EQ(allListedBytes(a.result).size(), total) << "bytes written elsewhere";
}

}  // namespace tavrin::test
