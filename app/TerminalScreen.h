#pragma once

// What a terminal of 80 columns shows of the bytes a program sent: printable characters
// at the cursor, CR back to the first column, LF down a line (the column kept, as on a
// terminal), backspace one column left (the character stays until overwritten), a tab to
// the next multiple of eight, the bell counted for the pane to flash. A character
// written past the last column starts a new line first. The top lines scroll away into
// the scroll-back, which keeps the last kScrollBack lines. Bit 7 is dropped, as a 7-bit
// terminal drops it; other control characters do nothing.
//
// The text sent only grows while a program runs, and a Step Back or a reset takes some or
// all of it back: show() goes on from where it was when the new text continues the old,
// and starts again from the first byte otherwise.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace tavrin {

class TerminalScreen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 24;
  static constexpr std::size_t kScrollBack = 2000;

  TerminalScreen() { clear(); }

  // The lines for `sent`; the number of bells among the bytes new since the last call.
  int show(std::string_view sent);

  // Every line kept, the cursor's the last.
  [[nodiscard]] const std::deque<std::string>& lines() const { return lines_; }
  [[nodiscard]] int cursorColumn() const { return column_; }
  [[nodiscard]] std::size_t shownBytes() const { return fed_; }
  // Counts the calls of show() that changed what is shown.
  [[nodiscard]] std::uint64_t changes() const { return changes_; }

 private:
  void clear();
  int feed(std::string_view bytes);
  void newLine();

  std::deque<std::string> lines_;
  int column_ = 0;
  std::size_t fed_ = 0;
  std::uint64_t changes_ = 0;
  std::string tail_;  // the last bytes fed, to tell a continuation from a new text
};

}  // namespace tavrin
