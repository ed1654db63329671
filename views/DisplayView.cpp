#include "views/DisplayView.h"

namespace tavrin {

std::string renderDisplay(const MachineState& state) {
  std::string text;
  text.reserve(static_cast<std::size_t>(kDisplayRows * (kDisplayColumns + 2)));
  std::uint16_t p = kDisplayStart;
  for (int row = 0; row < kDisplayRows; ++row) {
    int column = 0;
    while (column < kDisplayColumns) {
      const std::uint8_t b = state.memory[p++];
      if (b == 0x0D) {
        text.append(static_cast<std::size_t>(kDisplayColumns - column), ' ');
        break;
      }
      text.push_back(b >= 0x0E && b <= 0x7F ? static_cast<char>(b) : ' ');
      ++column;
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace tavrin
