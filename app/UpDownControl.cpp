#include "app/UpDownControl.h"

#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

#include "controls/ConvertEdit.h"

namespace tavrin {

UpDownControl::UpDownControl(ConvertEdit* buddy, QWidget* parent)
    : QWidget(parent), buddy_(buddy), up_(new QToolButton(this)), down_(new QToolButton(this)) {
  for (QToolButton* button : {up_, down_}) {
    button->setAutoRepeat(true);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::NoFocus);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, [this] { stepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { stepBy(-1); });
  buddy_->installEventFilter(this);
}

void UpDownControl::setRange(int minimum, int maximum) {
  minimum_ = std::min(minimum, maximum);
  maximum_ = std::max(minimum, maximum);
  position_ = std::clamp(position_, minimum_, maximum_);
}

void UpDownControl::setBase(int base) { base_ = base == 16 ? 16 : 10; }

void UpDownControl::setPosition(int position) {
  position_ = std::clamp(position, minimum_, maximum_);
}

void UpDownControl::stepBy(int steps) {
  if (minimum_ == maximum_) return;
  const auto shown = static_cast<long long>(buddy_->getValue());
  const int current = static_cast<int>(std::clamp<long long>(shown, minimum_, maximum_));
  position_ = static_cast<int>(std::clamp<long long>(static_cast<long long>(current) + steps,
                                                     minimum_, maximum_));
  const QString text =
      base_ == 16 ? QStringLiteral("0x") + QStringLiteral("%1").arg(position_, 4, 16, QLatin1Char('0')).toUpper()
                  : QString::number(position_);
  if (buddy_->text() != text) buddy_->setText(text);
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      stepBy(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void UpDownControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace tavrin
