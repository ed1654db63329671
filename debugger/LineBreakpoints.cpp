#include "debugger/LineBreakpoints.h"

#include <algorithm>

#include "debugger/Debugger.h"

namespace tavrin {

namespace {

bool holdsInstruction(const Debugger& debugger, const ListingLine& listed) {
  return debugger.state().lineMap[listed.address] == static_cast<std::uint32_t>(listed.line);
}

}  // namespace

std::vector<int> instructionLines(const Debugger& debugger) {
  std::vector<int> lines;
  for (const ListingLine& listed : debugger.listing()) {
    if (holdsInstruction(debugger, listed)) lines.push_back(listed.line);
  }
  return lines;
}

std::optional<std::uint16_t> instructionAddressOfLine(const Debugger& debugger, int line) {
  const std::optional<std::uint16_t> address = debugger.addressOfLine(line);
  if (!address || debugger.state().lineMap[*address] != static_cast<std::uint32_t>(line)) return std::nullopt;
  return address;
}

std::size_t setLineBreakpoints(Debugger& debugger, std::span<const int> lines) {
  debugger.clearBreakpoints();
  std::size_t set = 0;
  for (int line : lines) {
    if (const auto address = instructionAddressOfLine(debugger, line)) {
      debugger.setBreakpoint(*address);
      ++set;
    }
  }
  return set;
}

std::optional<std::uint16_t> runToLineAddress(const Debugger& debugger, int line) {
  // The listing is in source order.
  const std::vector<ListingLine>& listing = debugger.listing();
  auto it = std::lower_bound(listing.begin(), listing.end(), line,
                             [](const ListingLine& l, int v) { return l.line < v; });
  for (; it != listing.end(); ++it) {
    if (holdsInstruction(debugger, *it)) return it->address;
  }
  return std::nullopt;
}

}  // namespace tavrin
