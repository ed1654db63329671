#pragma once

// A narrow strip beside a plain-text editor (left of a LineNumberEdit's numbers) that
// shows a red dot on each marked line and reports clicks on its rows. It knows nothing of
// what the dots mean to its owner; the main window makes them breakpoints.
//
// - A left click on a row toggles that line's dot (unless the owner takes the clicks
//   itself, setClickToggles(false)) and reports the line; a click below the last line
//   does nothing. The pointer over a row without a dot shows a faint one where a click
//   would put it.
// - The dots follow their lines as the text is edited (TrackedLines): Enter at a line's
//   start moves its dot down with it, removing a whole line removes its dot.
// - The owner may say which lines hold code (setCodeLines); a dot on any other line is
//   drawn hollow, a ring. The code marks follow the edits as the dots do. Until the owner
//   says, every dot is drawn filled.
// - The strip scrolls with the editor; the wheel over it scrolls the editor.
//
// The strip reads the editor's own document (the one it had when the strip was made), and
// finds its rows from the editor's cursor rectangles, so it works beside any
// QPlainTextEdit placed so that their tops line up.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <span>
#include <vector>

class QPlainTextEdit;

namespace tavrin {

class TrackedLines;

class BreakpointStrip : public QWidget {
  Q_OBJECT

 public:
  explicit BreakpointStrip(QPlainTextEdit* editor, QWidget* parent = nullptr);

  [[nodiscard]] QPlainTextEdit* editor() const { return editor_; }

  // --- dots (0-based lines; lines outside the text are ignored) ---
  [[nodiscard]] bool hasDot(int line) const;
  [[nodiscard]] const std::vector<int>& dots() const;  // ascending
  void setDot(int line, bool on);
  void toggle(int line);
  void setDots(std::span<const int> lines);
  void clearDots();

  // --- which lines hold code ---
  void setCodeLines(std::span<const int> lines);
  // Back to not knowing: every dot filled.
  void forgetCodeLines();
  [[nodiscard]] bool knowsCode() const { return codeKnown_; }
  // A dot on `line` is drawn as a ring.
  [[nodiscard]] bool isHollow(int line) const;

  void setClickToggles(bool toggles) { clickToggles_ = toggles; }
  void setBackColour(const QColor& colour);
  [[nodiscard]] QColor backColour() const { return backColour_; }
  void setDotColour(const QColor& colour);
  [[nodiscard]] QColor dotColour() const { return dotColour_; }

  // The line a row of the strip shows at strip y, or none below the last line.
  [[nodiscard]] std::optional<int> lineAt(int y) const;
  // Where `line` is drawn, in strip coordinates (empty when it is out of view).
  [[nodiscard]] QRect rowRect(int line) const;

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 signals:
  // The dotted lines changed: a click, a call or an edit that moved or removed a dot.
  void dotsChanged();
  // A left click on the row of `line` (after the toggle, when the strip toggles).
  void lineClicked(int line);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Strip y of the editor viewport's top.
  [[nodiscard]] int viewportTop() const;
  [[nodiscard]] int stripWidth() const;
  void setHovered(std::optional<int> line);

  QPointer<QPlainTextEdit> editor_;
  TrackedLines* dots_;
  TrackedLines* code_;
  bool codeKnown_ = false;
  bool clickToggles_ = true;
  std::optional<int> hovered_;
  QColor backColour_{236, 236, 236};
  QColor dotColour_{208, 32, 32};
};

}  // namespace tavrin
