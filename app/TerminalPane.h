#pragma once

// The Terminal tab: what the program sent to the board's console, as a terminal of 80
// columns and 24 rows shows it (TerminalScreen), white on black in a fixed-pitch font,
// with the lines that scrolled away above it (the scroll bar). The font is the window's,
// made smaller when the pane is too narrow for 80 columns, down to a size still read;
// narrower still, the pane scrolls sideways. A bell flashes the pane.
//
// While the pane has the focus and a Run is on, what the user types is sent to the
// console: printable characters as they are, Enter as CR and Backspace as $08.

#include <QAbstractScrollArea>
#include <QFont>

#include <functional>
#include <string>
#include <string_view>

#include "app/TerminalScreen.h"

class QTimer;

namespace tavrin {

class TerminalPane : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TerminalPane(QWidget* parent = nullptr);

  // Shows `sent`, what the program has sent to the console so far.
  void show(std::string_view sent);
  // Whether typing goes to the console now, and where it goes.
  void setTyping(std::function<bool()> enabled, std::function<void(std::string_view)> type);

  // The rows on the screen, top first (the last 24 lines, or fewer at the start).
  [[nodiscard]] QStringList screenRows() const;
  // The bells flashed so far.
  [[nodiscard]] int bells() const { return bells_; }
  [[nodiscard]] bool flashing() const;
  [[nodiscard]] QFont terminalFont() const { return font_; }

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void fitFont();
  void updateScrollBars(bool followEnd);
  [[nodiscard]] int firstShownLine() const;

  TerminalScreen screen_;
  QFont font_;
  QSize cell_{8, 16};
  std::function<bool()> typingEnabled_;
  std::function<void(std::string_view)> type_;
  QTimer* flash_;
  int bells_ = 0;
};

}  // namespace tavrin
