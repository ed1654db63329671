#pragma once

// A look at an exercise file's lines before the TOML parser sees them. The parser
// recurses once for every part of a dotted key and every level of nested lists and
// inline tables, so a hostile file of a few kilobytes could use up the stack; the scan
// refuses a key of more than kMostKeyParts parts and nesting deeper than kMostNesting
// levels, far beyond any exercise. It also finds the top-level [[case]] headers, so that
// a file can be read one case at a time. Strings (basic, literal, multi-line) and
// comments are stepped over: a '[' or a '.' inside them counts for nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin::exercise {

inline constexpr int kMostKeyParts = 64;
inline constexpr int kMostNesting = 64;

struct ScanFault {
  std::size_t column = 1;  // from 1, in bytes
  std::string message;
};

class TomlScanner {
 public:
  // Scans the next line of the file (its line break may be included). `caseHeader` is
  // set when the line is a [[case]] header outside every string and list.
  std::optional<ScanFault> line(std::string_view text, bool& caseHeader);

 private:
  enum class Within : unsigned char { Nothing, MultiLineBasic, MultiLineLiteral };
  Within within_ = Within::Nothing;
  int nesting_ = 0;
};

}  // namespace tavrin::exercise
