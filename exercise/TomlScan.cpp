#include "exercise/TomlScan.h"

namespace tavrin::exercise {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isBareKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<ScanFault> TomlScanner::line(std::string_view text, bool& caseHeader) {
  caseHeader = false;
  const std::size_t n = text.size();
  std::size_t i = 0;

  // Steps past the end of a multi-line string from i: three quotes, and up to two more
  // right after them, which belong to the string. False when the line ends first.
  auto closeMultiLine = [&](char quote) {
    while (i < n) {
      if (quote == '"' && text[i] == '\\') {
        i += 2;
      } else if (text.substr(i, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''")) {
        i += 3;
        for (int extra = 0; extra < 2 && i < n && text[i] == quote; ++extra) ++i;
        return true;
      } else {
        ++i;
      }
    }
    return false;
  };

  bool inHeader = false;
  bool arrayHeader = false;
  std::size_t headerStart = 0;
  if (within_ != Within::Nothing) {
    if (!closeMultiLine(within_ == Within::MultiLineBasic ? '"' : '\'')) return std::nullopt;
    within_ = Within::Nothing;
  } else if (nesting_ == 0) {
    // A line that starts with '[' outside every list is a table header.
    std::size_t first = 0;
    while (first < n && isBlank(text[first])) ++first;
    if (first < n && text[first] == '[') {
      arrayHeader = first + 1 < n && text[first + 1] == '[';
      inHeader = true;
      i = headerStart = first + (arrayHeader ? 2 : 1);
    }
  }

  int dots = 0;  // of the dotted key being read
  while (i < n) {
    const char c = text[i];
    if (c == '#' || c == '\n') break;
    if (c == '"' || c == '\'') {
      if (text.substr(i, 3) == std::string_view(c == '"' ? "\"\"\"" : "'''")) {
        i += 3;
        dots = 0;
        if (!closeMultiLine(c)) {
          within_ = c == '"' ? Within::MultiLineBasic : Within::MultiLineLiteral;
          return std::nullopt;
        }
        continue;
      }
      // A string on one line: a quoted part of a key, or a value.
      for (++i; i < n && text[i] != c && text[i] != '\n'; ++i) {
        if (c == '"' && text[i] == '\\') ++i;
      }
      if (i < n && text[i] == c) ++i;
      continue;
    }
    if (c == '.') {
      if (++dots >= kMostKeyParts) {
        return ScanFault{i + 1, "a dotted key of more than " + std::to_string(kMostKeyParts) +
                                    " parts, more than any exercise needs"};
      }
      ++i;
      continue;
    }
    if (isBlank(c) || isBareKeyCharacter(c)) {
      ++i;
      continue;
    }
    // The parser asks of a character between tokens whether it is white space, from a
    // table that some characters beyond ASCII fall out of: such a character goes in a
    // string or a comment, where TOML wants it anyway.
    if (static_cast<unsigned char>(c) >= 0x80) {
      return ScanFault{i + 1, "a character beyond ASCII outside a string or a comment"};
    }
    dots = 0;
    if (inHeader && c == ']') {
      if (arrayHeader && i + 1 < n && text[i + 1] == ']') {
        const std::string_view key = trimmed(text.substr(headerStart, i - headerStart));
        caseHeader = key == "case" || key == "\"case\"" || key == "'case'";
        ++i;
      }
      inHeader = false;
    } else if (c == '[' || c == '{') {
      if (++nesting_ > kMostNesting) {
        return ScanFault{i + 1, "lists and tables nested more than " + std::to_string(kMostNesting) +
                                    " deep, more than any exercise needs"};
      }
    } else if ((c == ']' || c == '}') && nesting_ > 0) {
      --nesting_;
    }
    ++i;
  }
  return std::nullopt;
}

}  // namespace tavrin::exercise
