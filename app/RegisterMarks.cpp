#include "app/RegisterMarks.h"

#include <QHelpEvent>
#include <QToolTip>

#include "app/ViewPane.h"

namespace tavrin {

RegisterMarks::RegisterMarks(ViewPane* pane, NameOf nameOf) : QObject(pane), pane_(pane), nameOf_(std::move(nameOf)) {
  pane_->installEventFilter(this);
}

void RegisterMarks::show(std::uint32_t viewBase, int rows, const void* board) {
  const Place place{viewBase, rows, board};
  if (place == place_) return;
  place_ = place;
  std::vector<std::pair<TextPosition, QString>> shown;
  const int bytes = memoryBytesShown(viewBase, rows);
  for (int offset = 0; offset < bytes; ++offset) {
    const auto address = static_cast<std::uint16_t>(viewBase + static_cast<std::uint32_t>(offset));
    if (const std::optional<std::string> name = nameOf_(address)) {
      const QString hex = QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
      shown.emplace_back(memoryTextPosition(offset),
                         QStringLiteral("$%1: %2, a device register").arg(hex, QString::fromStdString(*name)));
    }
  }
  std::vector<TextPosition> positions;
  positions.reserve(shown.size());
  for (const auto& entry : shown) positions.push_back(entry.first);
  shown_ = std::move(shown);
  pane_->setUnderlines(std::move(positions));
}

void RegisterMarks::clear() {
  place_ = {};
  shown_.clear();
  pane_->setUnderlines({});
}

QString RegisterMarks::textAt(TextPosition position) const {
  for (const auto& [at, text] : shown_) {
    if (at.line == position.line && position.column >= at.column && position.column < at.column + ViewPane::kCaretColumns) {
      return text;
    }
  }
  return {};
}

bool RegisterMarks::eventFilter(QObject* watched, QEvent* event) {
  if (watched != pane_ || event->type() != QEvent::ToolTip || shown_.empty()) return false;
  auto* help = static_cast<QHelpEvent*>(event);
  const QPoint at = help->pos() - pane_->textOrigin();
  const CharacterCell cell = pane_->cell();
  if (at.x() < 0 || at.y() < 0) return false;
  const QString text = textAt({at.y() / cell.height, at.x() / cell.width});
  if (text.isEmpty()) {
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), text, pane_);
  }
  return true;
}

}  // namespace tavrin
