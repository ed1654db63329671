#pragma once

// Letter case folded in ASCII, whatever the locale: names of registers, labels,
// conditions and operation words compare this way.

#include <algorithm>
#include <string_view>

namespace tavrin {

constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
}

}  // namespace tavrin
