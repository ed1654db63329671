#include "app/TerminalScreen.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr std::size_t kTailBytes = 32;

}  // namespace

void TerminalScreen::clear() {
  lines_.assign(1, std::string());
  column_ = 0;
  fed_ = 0;
  tail_.clear();
}

int TerminalScreen::show(std::string_view sent) {
  const bool continues = sent.size() >= fed_ && sent.substr(fed_ - tail_.size(), tail_.size()) == tail_;
  if (!continues) {
    clear();
    ++changes_;
  }
  if (sent.size() == fed_) return 0;
  if (continues) ++changes_;
  const int bells = feed(sent.substr(fed_));
  fed_ = sent.size();
  tail_.assign(sent.substr(fed_ - std::min(fed_, kTailBytes)));
  return bells;
}

void TerminalScreen::newLine() {
  lines_.emplace_back();
  if (lines_.size() > kScrollBack) lines_.pop_front();
}

int TerminalScreen::feed(std::string_view bytes) {
  int bells = 0;
  for (const char byte : bytes) {
    const auto c = static_cast<char>(static_cast<unsigned char>(byte) & 0x7F);
    switch (c) {
      case '\r': column_ = 0; break;
      case '\n': newLine(); break;
      case '\b': column_ = std::max(column_ - 1, 0); break;
      case '\t': column_ = std::min((column_ / 8 + 1) * 8, kColumns - 1); break;
      case '\a': ++bells; break;
      default: {
        if (c < ' ' || c == 0x7F) break;
        if (column_ >= kColumns) {
          newLine();
          column_ = 0;
        }
        std::string& line = lines_.back();
        if (line.size() <= static_cast<std::size_t>(column_)) line.resize(static_cast<std::size_t>(column_) + 1, ' ');
        line[static_cast<std::size_t>(column_)] = c;
        ++column_;
        break;
      }
    }
  }
  return bells;
}

}  // namespace tavrin
