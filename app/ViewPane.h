#pragma once

// The view pane shared by the Memory, Display and Reference tabs: the lines of monospaced
// text that the window replaces after every instruction, as many as the pane's height
// shows (at least the screen's 20 lines of 54 characters). It paints its
// lines itself instead of holding a text document, and redraws only the lines whose text
// changed, so a refresh after each instruction costs a few string comparisons unless
// memory visibly changed. Each line is laid out once per change (QStaticText).
//
// A block caret two characters wide marks one byte of the hex dump, and bytes can be marked
// in red and bold (those the last command changed). Positions count in character cells from the
// first character: a line and a column.

#include <QColor>
#include <QFrame>
#include <QStaticText>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "views/CharacterCell.h"
#include "views/MemoryView.h"

namespace tavrin {

class ViewPane : public QFrame {
  Q_OBJECT

 public:
  explicit ViewPane(QWidget* parent = nullptr);

  // Lines separated by CR LF; a line break after the last line is optional.
  void setText(std::string_view text);
  [[nodiscard]] const std::string& text() const { return text_; }
  [[nodiscard]] int lineCount() const { return static_cast<int>(lines_.size()); }
  [[nodiscard]] QString lineText(int line) const;

  // `wholePane`: the background fills the pane; otherwise it lies only behind the
  // characters, and the rest of the pane keeps the window colour.
  void setColours(const QColor& text, const QColor& background, bool wholePane);
  [[nodiscard]] QColor textColour() const { return textColour_; }
  [[nodiscard]] QColor backgroundColour() const { return background_; }

  static constexpr int kCaretColumns = 2;
  void setCaret(std::optional<TextPosition> position);
  [[nodiscard]] std::optional<TextPosition> caret() const { return caret_; }

  // Bytes (two cells from each position) drawn in the mark colour.
  void setMarks(std::vector<TextPosition> positions);
  [[nodiscard]] const std::vector<TextPosition>& marks() const { return marks_; }
  void setMarkColour(const QColor& colour);
  [[nodiscard]] QColor markColour() const { return markColour_; }
  // Bytes underlined in the text colour (a board's device registers).
  void setUnderlines(std::vector<TextPosition> positions);
  [[nodiscard]] const std::vector<TextPosition>& underlines() const { return underlines_; }

  // The size of one character: its advance and the line height.
  [[nodiscard]] CharacterCell cell() const { return cell_; }
  // Where the first character's cell begins, in widget coordinates.
  [[nodiscard]] QPoint textOrigin() const;
  // The pixel rectangle of `columns` cells from `position`.
  [[nodiscard]] QRect cellRect(TextPosition position, int columns) const;
  // Lines that fit wholly.
  [[nodiscard]] int visibleLines() const;

  // Room for the screen: 20 lines of 54 characters.
  [[nodiscard]] QSize minimumSizeHint() const override;
  [[nodiscard]] QSize sizeHint() const override { return minimumSizeHint(); }

 signals:
  // The pane's height now shows a different number of whole lines.
  void visibleLinesChanged(int lines);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Line {
    std::string bytes;
    QStaticText text;
  };

  void measure();
  void announceLines();
  [[nodiscard]] QRect lineRect(int line) const;
  void paintLine(QPainter& painter, int line);

  std::string text_;
  std::vector<Line> lines_;
  QColor textColour_{0, 0, 0};
  QColor background_{255, 255, 255};
  QColor markColour_{200, 0, 0};
  bool wholePane_ = false;
  std::optional<TextPosition> caret_;
  std::vector<TextPosition> marks_;
  std::vector<TextPosition> underlines_;
  CharacterCell cell_;
  int shownLines_ = 0;  // visibleLines() as last announced
};

}  // namespace tavrin
