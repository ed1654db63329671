// The fuzz target of board files (FuzzTargets.h).

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "board/BoardFile.h"
#include "fuzz/FuzzTargets.h"
#include "machine/DeviceBus.h"
#include "machine/MachineState.h"

namespace tavrin::fuzz {

void readBoardFile(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = std::min(input.find('\0'), input.size());
  const std::string_view text = input.substr(0, cut);
  const std::string rom(input.substr(std::min(cut + 1, input.size())));
  // Every ROM file the board names holds the rest of the input.
  const board::BoardSources sources = [&rom](const std::string&) {
    return io::ReadResult{rom, io::ReadFault::none, {}};
  };
  std::string error;
  const auto board = board::readBoard(text, "fuzz.toml", sources, error);
  if (!board) {
    if (error.rfind("fuzz.toml", 0) != 0) std::abort();
    return;
  }
  if (!error.empty()) std::abort();
  // What reads makes a bus without a fault, and lays memory out.
  DeviceBus bus(*board);
  if (!bus.error().empty()) std::abort();
  auto state = std::make_unique<MachineState>();
  bus.layOut(*state);
  // Each ROM's last byte is the chip's byte there.
  for (const MemoryRange& r : board->ranges) {
    if (r.kind != MemoryKind::Rom) continue;
    if (state->memory[r.last] != r.bytes[(r.last - r.first) % r.bytes.size()]) std::abort();
  }
}

}  // namespace tavrin::fuzz
