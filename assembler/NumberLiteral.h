#pragma once

#include <cstdint>
#include <string_view>

namespace tavrin {

struct ParsedNumber {
  std::int32_t value = 0;
  bool isNumber = false;
};

// Reads a number literal: %binary (up to 16 digits), $hex or 0xhex (up to 4 digits),
// 'c (the character's code), or decimal (an optional '-', digits and dots; digits after
// the first dot are ignored). A prefix alone, "-" alone and the empty text read 0. Any
// other text is not a number (it is a name). No range check is made here.
ParsedNumber parseNumber(std::string_view text);

}  // namespace tavrin
