#include "app/Readout.h"

#include <QPaintEvent>
#include <QPainter>

namespace tavrin {

Readout::Readout(const QString& text, QWidget* parent) : QFrame(parent), text_(text.toStdString()) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Readout::setText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  update(contentsRect());
}

void Readout::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void Readout::setBackground(const QColor& colour) {
  background_ = colour;
  update();
}

void Readout::setMarked(bool marked) {
  if (marked == marked_) return;
  marked_ = marked;
  update(contentsRect());
}

void Readout::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (!contentsRect().contains(event->rect())) drawFrame(&painter);
  const QRect contents = contentsRect();
  painter.fillRect(contents, background_);
  const QColor ink = marked_ ? QColor(200, 0, 0) : QColor(Qt::black);
  painter.setPen(isEnabled() ? ink : palette().color(QPalette::Disabled, QPalette::WindowText));
  painter.drawText(contents, static_cast<int>(alignment_ | Qt::AlignVCenter), text());
}

}  // namespace tavrin
