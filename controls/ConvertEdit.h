#pragma once

// A one-line edit for one number written in decimal (31) or hexadecimal (0x1F or 1F).
//
// - Its text is classified as hexadecimal-looking (it begins with "0x" or holds a capital
//   A to F) or decimal, and each class has its own background and text colour.
// - Typing admits hexadecimal digits (a-f are turned into A-F) and one "0x" prefix, which
//   Backspace, Delete and Cut cannot break by removing only its zero; pasting is refused
//   for text that could not be typed at that place, and pasted letters become capitals.
// - Its context menu holds Undo, Cut, Copy, Paste, Delete, Select All and Convert, which
//   rewrites the number in the other base (255 <-> 0xFF).
// - getValue() reads the number in the base the text shows.
// The owner can grey it (grey text on the button face) while its value is not in use;
// it stays editable.

#include <QColor>
#include <QLineEdit>

#include <cstdint>
#include <memory>

class QMenu;

namespace tavrin {

class ConvertEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit ConvertEdit(QWidget* parent = nullptr);

  void setHexColours(const QColor& background, const QColor& text);
  void setDecimalColours(const QColor& background, const QColor& text);
  void setGreyed(bool greyed);
  [[nodiscard]] bool isGreyed() const { return greyed_; }
  [[nodiscard]] bool isHexLooking() const { return hexLooking_; }

  // The number the text shows: hexadecimal (after a leading "0x") when the text looks
  // hexadecimal, otherwise decimal; the leading run of digits, 0 if there is none,
  // 0xFFFFFFFF when it does not fit in 32 bits.
  [[nodiscard]] std::uint32_t getValue() const;
  // Rewrites the text in the other base: hexadecimal-looking text as decimal ("%u"),
  // any other as "0x" and capital hexadecimal digits ("0x%X").
  void convert();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  enum class Command { Undo, Cut, Copy, Paste, Delete, SelectAll, Convert };

  struct Selection {
    int start;
    int end;
  };
  [[nodiscard]] Selection selection() const;
  void classify();
  void applyColours();
  // Pastes the clipboard's text if it is pastable here; true if it was.
  bool pasteChecked();
  [[nodiscard]] bool clipboardPastable() const;
  [[nodiscard]] std::unique_ptr<QMenu> buildMenu();
  void run(Command command);

  QColor hexText_{74, 115, 132};
  QColor hexBack_{219, 247, 220};
  QColor decimalText_{192, 97, 10};
  QColor decimalBack_{251, 244, 170};
  bool hexLooking_ = false;
  bool greyed_ = false;
};

}  // namespace tavrin
