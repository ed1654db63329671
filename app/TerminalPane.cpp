#include "app/TerminalPane.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "app/ColourScheme.h"

namespace tavrin {

namespace {

// The least pixel size the font is made when the pane is narrow: still read on a
// projector's screen at the window's zoom.
constexpr int kLeastPixelSize = 9;
constexpr int kMargin = 2;  // pixels between the frame and the characters
constexpr int kFlashMilliseconds = 120;

QSize cellOf(const QFont& font) {
  const QFontMetrics metrics(font);
  return {std::max(metrics.horizontalAdvance(QLatin1Char('M')), 1), std::max(metrics.height(), 1)};
}

// The bytes a key sends to the console; none for keys that send nothing.
std::string keyBytes(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return "\r";
    case Qt::Key_Backspace: return "\b";
    case Qt::Key_Tab: return "\t";
    default: break;
  }
  std::string bytes;
  for (const QChar c : event.text()) {
    if (c.unicode() == u'\n') bytes += '\r';
    else if (c.unicode() > 0 && c.unicode() < 0x80) bytes += static_cast<char>(c.unicode());
  }
  return bytes;
}

}  // namespace

TerminalPane::TerminalPane(QWidget* parent) : QAbstractScrollArea(parent), flash_(new QTimer(this)) {
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  flash_->setSingleShot(true);
  flash_->setInterval(kFlashMilliseconds);
  connect(flash_, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
  fitFont();
}

void TerminalPane::setTyping(std::function<bool()> enabled, std::function<void(std::string_view)> type) {
  typingEnabled_ = std::move(enabled);
  type_ = std::move(type);
}

void TerminalPane::show(std::string_view sent) {
  const std::uint64_t before = screen_.changes();
  const int bells = screen_.show(sent);
  if (screen_.changes() == before) return;  // nothing new
  if (bells > 0) {
    bells_ += bells;
    flash_->start();
  }
  updateScrollBars(true);
  viewport()->update();
}

bool TerminalPane::flashing() const { return flash_->isActive(); }

QStringList TerminalPane::screenRows() const {
  const auto& lines = screen_.lines();
  const std::size_t first = lines.size() > TerminalScreen::kRows ? lines.size() - TerminalScreen::kRows : 0;
  QStringList rows;
  for (std::size_t i = first; i < lines.size(); ++i) rows << QString::fromLatin1(lines[i].data(), static_cast<qsizetype>(lines[i].size()));
  return rows;
}

QSize TerminalPane::sizeHint() const {
  const QSize c = cellOf(font());
  return {TerminalScreen::kColumns * c.width() + 2 * kMargin + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(),
          TerminalScreen::kRows * c.height() + 2 * kMargin + 2 * frameWidth()};
}

QSize TerminalPane::minimumSizeHint() const {
  // A few rows and columns: the pane scrolls when it is smaller than the screen.
  const QSize c = cellOf(font());
  return {20 * c.width(), 6 * c.height()};
}

void TerminalPane::fitFont() {
  // The window's font, smaller when 80 columns and 24 rows would not fit.
  QFont fitted = font();
  fitted.setStyleHint(QFont::TypeWriter);
  int pixels = QFontInfo(fitted).pixelSize();
  const QSize room = viewport()->size() - QSize(2 * kMargin, 2 * kMargin);
  for (; pixels > kLeastPixelSize; --pixels) {
    fitted.setPixelSize(pixels);
    const QSize c = cellOf(fitted);
    if (TerminalScreen::kColumns * c.width() <= room.width() && TerminalScreen::kRows * c.height() <= room.height()) break;
  }
  fitted.setPixelSize(std::max(pixels, kLeastPixelSize));
  font_ = fitted;
  cell_ = cellOf(font_);
  updateScrollBars(false);
}

int TerminalPane::firstShownLine() const { return verticalScrollBar()->value(); }

void TerminalPane::updateScrollBars(bool followEnd) {
  QScrollBar* bar = verticalScrollBar();
  const bool atEnd = bar->value() >= bar->maximum();
  const int rows = std::max((viewport()->height() - 2 * kMargin) / cell_.height(), 1);
  const int lines = static_cast<int>(screen_.lines().size());
  bar->setRange(0, std::max(lines - rows, 0));
  bar->setPageStep(rows);
  bar->setSingleStep(1);
  // New output shows the cursor's line, unless the user scrolled back to read.
  if (followEnd && atEnd) bar->setValue(bar->maximum());
  QScrollBar* across = horizontalScrollBar();
  across->setRange(0, std::max(TerminalScreen::kColumns * cell_.width() + 2 * kMargin - viewport()->width(), 0));
  across->setPageStep(viewport()->width());
  across->setSingleStep(cell_.width());
}

void TerminalPane::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  fitFont();
}

void TerminalPane::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    fitFont();
    updateGeometry();
  }
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) viewport()->update();
}

void TerminalPane::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const ColourScheme colours = ColourScheme::of(*this);
  // A bell swaps the colours for a moment.
  QColor ink = colours[ColourRole::DisplayText];
  QColor ground = colours[ColourRole::DisplayBack];
  if (flash_->isActive()) std::swap(ink, ground);
  painter.fillRect(viewport()->rect(), ground);
  painter.setFont(font_);
  painter.setPen(ink);

  const auto& lines = screen_.lines();
  const int first = firstShownLine();
  const int rows = viewport()->height() / cell_.height() + 1;
  const int left = kMargin - horizontalScrollBar()->value();
  const int ascent = QFontMetrics(font_).ascent();
  for (int row = 0; row < rows; ++row) {
    const auto index = static_cast<std::size_t>(first + row);
    if (index >= lines.size()) break;
    const std::string& line = lines[index];
    painter.drawText(left, kMargin + row * cell_.height() + ascent,
                     QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
  }
  // The cursor: a bar under its cell, a block while the pane takes the keys.
  const int cursorRow = static_cast<int>(lines.size()) - 1 - first;
  if (cursorRow >= 0 && cursorRow < rows) {
    const int column = std::min(screen_.cursorColumn(), TerminalScreen::kColumns - 1);
    const QRect cellRect(left + column * cell_.width(), kMargin + cursorRow * cell_.height(), cell_.width(), cell_.height());
    if (hasFocus()) {
      painter.fillRect(cellRect, ink);
      const std::string& line = lines.back();
      if (static_cast<std::size_t>(column) < line.size()) {
        painter.setPen(ground);
        painter.drawText(cellRect.left(), cellRect.top() + ascent, QString(QLatin1Char(line[static_cast<std::size_t>(column)])));
      }
    } else {
      painter.fillRect(cellRect.adjusted(0, cell_.height() - 2, 0, 0), ink);
    }
  }
}

void TerminalPane::keyPressEvent(QKeyEvent* event) {
  if (!typingEnabled_ || !typingEnabled_() || !type_) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  const std::string bytes = keyBytes(*event);
  if (bytes.empty()) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  type_(bytes);
  event->accept();
}

bool TerminalPane::focusNextPrevChild(bool next) {
  // Tab is a character for the console while typing goes there.
  if (typingEnabled_ && typingEnabled_()) return false;
  return QAbstractScrollArea::focusNextPrevChild(next);
}

}  // namespace tavrin
