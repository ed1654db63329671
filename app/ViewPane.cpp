#include "app/ViewPane.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace tavrin {

namespace {

// A blank column between the frame and the first character, as an edit control has.
constexpr int kTextMargin = 1;
// The screen's size in characters, the least the pane makes room for.
constexpr int kMinimumColumns = 54;
constexpr int kMinimumLines = 20;

QStaticText staticText(const std::string& bytes) {
  QStaticText text(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
  text.setTextFormat(Qt::PlainText);
  return text;
}

}  // namespace

ViewPane::ViewPane(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  setFocusPolicy(Qt::StrongFocus);  // in the Tab order, for its cursor keys and F2
  setAttribute(Qt::WA_OpaquePaintEvent);
  measure();
}

void ViewPane::setText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);

  std::size_t count = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    const std::size_t next = end == std::string_view::npos ? text.size() : end + 2;
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    if (count == lines_.size()) {
      lines_.push_back({std::string(line), staticText(std::string(line))});
      update(lineRect(static_cast<int>(count)));
    } else if (lines_[count].bytes != line) {
      lines_[count].bytes.assign(line);
      lines_[count].text = staticText(lines_[count].bytes);
      update(lineRect(static_cast<int>(count)));
    }
    ++count;
    start = next;
  }
  for (std::size_t i = count; i < lines_.size(); ++i) update(lineRect(static_cast<int>(i)));
  lines_.resize(count);
}

QString ViewPane::lineText(int line) const {
  if (line < 0 || line >= lineCount()) return {};
  const std::string& bytes = lines_[static_cast<std::size_t>(line)].bytes;
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void ViewPane::setColours(const QColor& text, const QColor& background, bool wholePane) {
  if (text == textColour_ && background == background_ && wholePane == wholePane_) return;
  textColour_ = text;
  background_ = background;
  wholePane_ = wholePane;
  update();
}

void ViewPane::setMarkColour(const QColor& colour) {
  markColour_ = colour;
  update();
}

void ViewPane::setCaret(std::optional<TextPosition> position) {
  if (position == caret_) return;
  if (caret_) update(cellRect(*caret_, kCaretColumns));
  caret_ = position;
  if (caret_) update(cellRect(*caret_, kCaretColumns));
}

void ViewPane::setMarks(std::vector<TextPosition> positions) {
  if (positions == marks_) return;
  for (const TextPosition& p : marks_) update(cellRect(p, kCaretColumns));
  marks_ = std::move(positions);
  for (const TextPosition& p : marks_) update(cellRect(p, kCaretColumns));
}

void ViewPane::setUnderlines(std::vector<TextPosition> positions) {
  if (positions == underlines_) return;
  for (const TextPosition& p : underlines_) update(cellRect(p, kCaretColumns));
  underlines_ = std::move(positions);
  for (const TextPosition& p : underlines_) update(cellRect(p, kCaretColumns));
}

QPoint ViewPane::textOrigin() const {
  return contentsRect().topLeft() + QPoint(kTextMargin, 0);
}

QRect ViewPane::cellRect(TextPosition position, int columns) const {
  const QPoint origin = textOrigin();
  return {origin.x() + position.column * cell_.width, origin.y() + position.line * cell_.height,
          columns * cell_.width, cell_.height};
}

int ViewPane::visibleLines() const { return contentsRect().height() / std::max(cell_.height, 1); }

QSize ViewPane::minimumSizeHint() const {
  const QMargins frame = contentsMargins();  // the frame's width among them
  return {frame.left() + kTextMargin + kMinimumColumns * cell_.width + frame.right(),
          frame.top() + kMinimumLines * cell_.height + frame.bottom()};
}

void ViewPane::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  announceLines();
}

void ViewPane::announceLines() {
  const int lines = visibleLines();
  if (lines == shownLines_) return;
  shownLines_ = lines;
  emit visibleLinesChanged(lines);
}

QRect ViewPane::lineRect(int line) const {
  const QRect contents = contentsRect();
  return {contents.left(), textOrigin().y() + line * cell_.height, contents.width(), cell_.height};
}

void ViewPane::measure() {
  const QFontMetrics metrics(font());
  cell_ = {std::max(metrics.horizontalAdvance(QLatin1Char('0')), 1), std::max(metrics.height(), 1)};
  for (Line& line : lines_) line.text = staticText(line.bytes);
}

void ViewPane::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    measure();
    updateGeometry();
    update();
    announceLines();
  }
}

void ViewPane::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  drawFrame(&painter);
  const QRect contents = contentsRect();
  painter.setClipRegion(event->region().intersected(contents));
  painter.setFont(font());
  painter.fillRect(contents.intersected(event->rect()),
                   wholePane_ ? background_ : palette().color(QPalette::Window));

  const int first = std::max(0, (event->rect().top() - textOrigin().y()) / cell_.height);
  const int last = std::min(lineCount() - 1, (event->rect().bottom() - textOrigin().y()) / cell_.height);
  for (int line = first; line <= last; ++line) paintLine(painter, line);

  painter.setPen(markColour_);
  // A mark is not shown by its colour alone: the marked bytes are bold too.
  QFont bold = font();
  bold.setBold(true);
  painter.setFont(bold);
  for (const TextPosition& mark : marks_) {
    if (mark.line < first || mark.line > last) continue;
    const std::string& bytes = lines_[static_cast<std::size_t>(mark.line)].bytes;
    const auto from = static_cast<std::size_t>(std::max(mark.column, 0));
    if (from >= bytes.size()) continue;
    const QRect cells = cellRect(mark, kCaretColumns);
    painter.fillRect(cells, background_);
    painter.drawText(cells, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(bytes.substr(from, kCaretColumns)));
  }

  painter.setFont(font());
  for (const TextPosition& under : underlines_) {
    if (under.line < first || under.line > last) continue;
    const QRect cells = cellRect(under, kCaretColumns);
    painter.fillRect(QRect(cells.left(), cells.bottom() - 1, cells.width(), 2), textColour_);
  }
  if (caret_ && caret_->line < lineCount()) {
    // The caret inverts its two cells.
    const QRect block = cellRect(*caret_, kCaretColumns);
    painter.fillRect(block, textColour_);
    const std::string& bytes = lines_[static_cast<std::size_t>(caret_->line)].bytes;
    const auto from = static_cast<std::size_t>(std::max(caret_->column, 0));
    if (from < bytes.size()) {
      painter.setPen(background_);
      painter.drawText(block, Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromLatin1(bytes.substr(from, kCaretColumns)));
    }
  }
}

void ViewPane::paintLine(QPainter& painter, int line) {
  const Line& l = lines_[static_cast<std::size_t>(line)];
  const QRect cells = cellRect({line, 0}, static_cast<int>(l.bytes.size()));
  if (!wholePane_) painter.fillRect(cells, background_);
  painter.setPen(textColour_);
  painter.drawStaticText(cells.topLeft(), l.text);
}

}  // namespace tavrin
