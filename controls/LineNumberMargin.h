#pragma once

// The strip at the left edge of a LineNumberEdit that shows the numbers of the visible
// lines. It is a child of the editor and only paints what the editor tells it: the range
// of numbers, where the first one goes and how tall a row is. A left click asks the
// editor, through a SelectLineEvent, to select the line of the clicked row.

#include <QColor>
#include <QEvent>
#include <QWidget>

#include "controls/LineNumberFormat.h"

namespace tavrin {

class LineNumberEdit;

// Sent synchronously from the margin to its editor: select the line shown in `row`
// (0 = the top visible row). Its event type is registered once per process.
class SelectLineEvent : public QEvent {
 public:
  explicit SelectLineEvent(int row) : QEvent(eventType()), row_(row) {}

  [[nodiscard]] static QEvent::Type eventType();
  [[nodiscard]] int row() const { return row_; }

 private:
  int row_;
};

class LineNumberMargin : public QWidget {
  Q_OBJECT

 public:
  explicit LineNumberMargin(LineNumberEdit* editor);

  // The numbers first .. end - 1 are drawn, one per row; end 0 draws none. Repaints.
  void setRange(int first, int end);
  void setBackColour(const QColor& colour, bool redraw);
  void setTextColour(const QColor& colour, bool redraw);
  void setFormat(const LineNumberFormat& format);  // repaints
  // Where the top row begins (margin y) and the height of a row; no repaint.
  void setTop(qreal y) { top_ = y; }
  void setRowHeight(qreal height) { rowHeight_ = height > 0 ? height : 1; }

  [[nodiscard]] int firstShown() const { return firstShown_; }
  [[nodiscard]] int endShown() const { return endShown_; }
  [[nodiscard]] QColor textColour() const { return textColour_; }
  [[nodiscard]] QColor backColour() const { return backColour_; }
  [[nodiscard]] const LineNumberFormat& format() const { return format_; }
  [[nodiscard]] qreal top() const { return top_; }
  [[nodiscard]] qreal rowHeight() const { return rowHeight_; }

  // The row (0 = top visible row) that margin y lies in; never negative.
  [[nodiscard]] int rowAt(int y) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  LineNumberEdit* editor_;
  QColor textColour_{0, 0, 0};
  QColor backColour_{255, 255, 248};
  LineNumberFormat format_;
  qreal top_ = 0;
  qreal rowHeight_ = 1;
  int firstShown_ = 0;
  int endShown_ = 0;
};

}  // namespace tavrin
