#include "app/RunCounter.h"

#include <QAbstractScrollArea>
#include <QEvent>

namespace tavrin {

std::string groupedDigits(std::uint64_t value) {
  std::string digits = std::to_string(value);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), 1, ',');
  }
  return digits;
}

RunCounter::RunCounter(QAbstractScrollArea* pane) : QLabel(pane), pane_(pane) {
  setTextFormat(Qt::PlainText);
  setFrameStyle(QFrame::Panel | QFrame::Plain);
  setLineWidth(1);
  setMargin(1);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
  pane_->installEventFilter(this);
}

void RunCounter::count(std::uint64_t instructions, std::uint64_t cycles) {
  instructions_ = instructions;
  cycles_ = cycles;
}

QString RunCounter::countText() const {
  return QStringLiteral("%1 instructions, %2 cycles")
      .arg(QString::fromStdString(groupedDigits(instructions_)), QString::fromStdString(groupedDigits(cycles_)));
}

void RunCounter::showCount() {
  const QString now = countText();
  if (now == text() && isVisible()) return;
  setText(now);
  adjustSize();
  place();
  QLabel::show();
  raise();
}

void RunCounter::place() {
  // Inside the pane's frame, left of its scroll bar, at the bottom.
  const QRect inside = pane_->viewport()->geometry();
  move(std::max(inside.left(), inside.right() + 1 - width()), std::max(inside.top(), inside.bottom() + 1 - height()));
}

bool RunCounter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pane_ && event->type() == QEvent::Resize && isVisible()) place();
  return false;
}

}  // namespace tavrin
