#include "assembler/SourceText.h"

#include <cstring>

namespace tavrin::source {

bool LineReader::next(std::string_view& line, std::size_t& start, int& number) {
  if (position_ >= text_.size()) return false;
  const char* begin = text_.data() + position_;
  const std::size_t rest = text_.size() - position_;
  const void* lf = std::memchr(begin, '\n', rest);
  const std::size_t length =
      lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : rest;
  line = std::string_view(begin, length);
  start = position_;
  number = ++number_;
  position_ += length + 1;
  return true;
}

std::size_t skipWhitespace(std::string_view line, std::size_t from) {
  while (from < line.size() && isWhitespace(line[from])) ++from;
  return from;
}

std::size_t tokenEnd(std::string_view line, std::size_t from) {
  if (from >= line.size()) return line.size();
  std::size_t end = from + 1;  // a ';' in the first place belongs to the token
  while (end < line.size() && !isWhitespace(line[end]) && line[end] != ';') ++end;
  return end;
}

std::string_view trim(std::string_view text) {
  std::size_t first = 0;
  while (first < text.size() && isWhitespace(text[first])) ++first;
  std::size_t last = text.size();
  while (last > first && isWhitespace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace tavrin::source
