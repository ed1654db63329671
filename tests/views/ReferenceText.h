#pragma once

// Reads the programming reference back: its lines, and the instruction rows with their
// group, mnemonic, operation text, mode letters and status, as a user reads them.

#include <string>
#include <string_view>
#include <vector>

#include "views/ProgrammingReference.h"

namespace tavrin::test {

inline std::vector<std::string> referenceLines() {
  std::vector<std::string> lines;
  std::string_view text = programmingReference();
  for (;;) {
    const std::size_t end = text.find("\r\n");
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  return lines;
}

inline std::string trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

struct ReferenceRow {
  int line = 0;
  std::string group;
  std::string mnemonic;   // as written, with a trailing z for the accumulator pairs
  std::string operation;  // columns 12-40, trimmed
  std::string modes;      // columns 41-44 as they stand
  std::string status;     // columns 46-51
};

inline constexpr int kFirstTableLine = 71;
inline constexpr int kLastTableLine = 191;

// A group starts with its name in column 0 and "HINZVC" above the status column.
inline bool isGroupLine(const std::string& line) {
  return line.size() == 52 && line[0] != ' ' && line.substr(46) == "HINZVC";
}

inline bool isRowLine(const std::string& line) {
  return line.size() == 52 && line.substr(0, 6) == "      " && line[6] != ' ';
}

inline std::vector<ReferenceRow> referenceRows() {
  const std::vector<std::string> lines = referenceLines();
  std::vector<ReferenceRow> rows;
  std::string group;
  for (int i = kFirstTableLine; i <= kLastTableLine && i < static_cast<int>(lines.size()); ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    if (isGroupLine(line)) {
      group = trimmed(line.substr(0, line.find(" -")));
    } else if (isRowLine(line)) {
      ReferenceRow row;
      row.line = i;
      row.group = group;
      row.mnemonic = trimmed(line.substr(6, 6));
      row.operation = trimmed(line.substr(12, 29));
      row.modes = line.substr(41, 4);
      row.status = line.substr(46, 6);
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace tavrin::test
