#include "controls/LineNumberMargin.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

#include "controls/LineNumberEdit.h"

namespace tavrin {

QEvent::Type SelectLineEvent::eventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

LineNumberMargin::LineNumberMargin(LineNumberEdit* editor) : QWidget(editor), editor_(editor) {
  // Every pixel is painted in paintEvent (Qt double-buffers it), so no separate erase.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::ArrowCursor);
}

void LineNumberMargin::setRange(int first, int end) {
  if (first == firstShown_ && end == endShown_) return;
  firstShown_ = first;
  endShown_ = end;
  update();
}

void LineNumberMargin::setBackColour(const QColor& colour, bool redraw) {
  backColour_ = colour;
  if (redraw) update();
}

void LineNumberMargin::setTextColour(const QColor& colour, bool redraw) {
  textColour_ = colour;
  if (redraw) update();
}

void LineNumberMargin::setFormat(const LineNumberFormat& format) {
  format_ = format;
  update();
}

int LineNumberMargin::rowAt(int y) const {
  const auto row = static_cast<int>(std::floor((y - top_) / rowHeight_));
  return row < 0 ? 0 : row;
}

void LineNumberMargin::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), backColour_);
  painter.setPen(textColour_);
  // The separator is the margin's last column.
  painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
  if (endShown_ == 0) return;
  painter.setFont(editor_->font());
  const int ascent = painter.fontMetrics().ascent();
  for (int n = firstShown_; n < endShown_; ++n) {
    const qreal y = top_ + rowHeight_ * (n - firstShown_);
    painter.drawText(QPointF(2, y + ascent), format_.apply(n));
  }
}

void LineNumberMargin::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  SelectLineEvent request(rowAt(event->position().toPoint().y()));
  QCoreApplication::sendEvent(editor_, &request);
  event->accept();
}

void LineNumberMargin::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  event->accept();
}

void LineNumberMargin::wheelEvent(QWheelEvent* event) {
  // The wheel over the numbers scrolls the text, as it does over the text itself.
  QCoreApplication::sendEvent(editor_->verticalScrollBar(), event);
}

}  // namespace tavrin
