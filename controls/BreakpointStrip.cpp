#include "controls/BreakpointStrip.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>

#include "controls/TrackedLines.h"

namespace tavrin {

namespace {

constexpr int kMinimumWidth = 12;
constexpr int kDotInset = 2;  // pixels between a dot and its row's edges
constexpr int kGhostAlpha = 70;

}  // namespace

BreakpointStrip::BreakpointStrip(QPlainTextEdit* editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      dots_(new TrackedLines(editor->document(), this)),
      code_(new TrackedLines(editor->document(), this)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

  connect(dots_, &TrackedLines::changed, this, [this] {
    update();
    emit dotsChanged();
  });
  connect(code_, &TrackedLines::changed, this, qOverload<>(&QWidget::update));
  connect(editor, &QPlainTextEdit::updateRequest, this, [this](const QRect&, int dy) {
    if (dy != 0) update();
  });
  connect(editor->verticalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
  connect(editor->document(), &QTextDocument::contentsChange, this, qOverload<>(&QWidget::update));
  editor->installEventFilter(this);
  editor->viewport()->installEventFilter(this);
}

bool BreakpointStrip::hasDot(int line) const { return dots_->contains(line); }

const std::vector<int>& BreakpointStrip::dots() const { return dots_->lines(); }

void BreakpointStrip::setDot(int line, bool on) { dots_->set(line, on); }

void BreakpointStrip::toggle(int line) { dots_->set(line, !dots_->contains(line)); }

void BreakpointStrip::setDots(std::span<const int> lines) { dots_->assign(lines); }

void BreakpointStrip::clearDots() { dots_->clear(); }

void BreakpointStrip::setCodeLines(std::span<const int> lines) {
  codeKnown_ = true;
  code_->assign(lines);
  update();
}

void BreakpointStrip::forgetCodeLines() {
  codeKnown_ = false;
  code_->clear();
  update();
}

bool BreakpointStrip::isHollow(int line) const { return codeKnown_ && !code_->contains(line); }

void BreakpointStrip::setBackColour(const QColor& colour) {
  backColour_ = colour;
  update();
}

void BreakpointStrip::setDotColour(const QColor& colour) {
  dotColour_ = colour;
  update();
}

int BreakpointStrip::viewportTop() const {
  if (editor_ == nullptr) return 0;
  return mapFromGlobal(editor_->viewport()->mapToGlobal(QPoint(0, 0))).y();
}

QRect BreakpointStrip::rowRect(int line) const {
  if (editor_ == nullptr) return {};
  const QTextBlock block = editor_->document()->findBlockByNumber(line);
  if (line < 0 || !block.isValid()) return {};
  const QRect cursor = editor_->cursorRect(QTextCursor(block));
  const QRect row(0, cursor.top() + viewportTop(), width(), cursor.height());
  const int viewportBottom = viewportTop() + editor_->viewport()->height();
  if (row.bottom() < viewportTop() || row.top() >= viewportBottom) return {};
  return row;
}

std::optional<int> BreakpointStrip::lineAt(int y) const {
  if (editor_ == nullptr) return std::nullopt;
  const int inViewport = y - viewportTop();
  if (inViewport < 0 || inViewport >= editor_->viewport()->height()) return std::nullopt;
  const QTextBlock block = editor_->cursorForPosition(QPoint(0, inViewport)).block();
  if (!block.isValid()) return std::nullopt;
  // Below the last line the editor still names the last block.
  const QRect row = editor_->cursorRect(QTextCursor(block));
  if (inViewport >= row.top() + row.height()) return std::nullopt;
  return block.blockNumber();
}

int BreakpointStrip::stripWidth() const {
  const int rowHeight = editor_ != nullptr ? editor_->fontMetrics().height() : fontMetrics().height();
  return std::max(kMinimumWidth, rowHeight - 2);
}

QSize BreakpointStrip::sizeHint() const { return {stripWidth(), editor_ != nullptr ? editor_->sizeHint().height() : 0}; }

QSize BreakpointStrip::minimumSizeHint() const { return {stripWidth(), 0}; }

void BreakpointStrip::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), backColour_);
  if (editor_ == nullptr) return;
  painter.setRenderHint(QPainter::Antialiasing);

  const int top = viewportTop();
  const int bottom = top + editor_->viewport()->height();
  painter.setClipRect(QRect(0, top, width(), bottom - top));
  QTextBlock block = editor_->cursorForPosition(QPoint(0, 0)).block();
  for (; block.isValid(); block = block.next()) {
    const QRect cursor = editor_->cursorRect(QTextCursor(block));
    const int rowTop = cursor.top() + top;
    if (rowTop >= bottom) break;
    const int line = block.blockNumber();
    const bool dot = dots_->contains(line);
    const bool ghost = !dot && hovered_ == line;
    if (!dot && !ghost) continue;

    const int diameter = std::max(4, std::min(cursor.height(), width()) - 2 * kDotInset);
    const QRectF circle((width() - diameter) / 2.0, rowTop + (cursor.height() - diameter) / 2.0, diameter, diameter);
    if (ghost) {
      QColor faint = dotColour_;
      faint.setAlpha(kGhostAlpha);
      painter.setPen(Qt::NoPen);
      painter.setBrush(faint);
      painter.drawEllipse(circle);
    } else if (isHollow(line)) {
      painter.setPen(QPen(dotColour_, 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
    } else {
      painter.setPen(QPen(dotColour_.darker(130), 1));
      painter.setBrush(dotColour_);
      painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
    }
  }
}

void BreakpointStrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  event->accept();
  const std::optional<int> line = lineAt(event->position().toPoint().y());
  if (!line) return;
  if (clickToggles_) toggle(*line);
  emit lineClicked(*line);
}

void BreakpointStrip::mouseMoveEvent(QMouseEvent* event) {
  setHovered(lineAt(event->position().toPoint().y()));
  QWidget::mouseMoveEvent(event);
}

void BreakpointStrip::leaveEvent(QEvent* event) {
  setHovered(std::nullopt);
  QWidget::leaveEvent(event);
}

void BreakpointStrip::wheelEvent(QWheelEvent* event) {
  // The wheel over the strip scrolls the text, as it does over the text itself.
  if (editor_ != nullptr) QCoreApplication::sendEvent(editor_->verticalScrollBar(), event);
}

void BreakpointStrip::setHovered(std::optional<int> line) {
  if (line == hovered_) return;
  hovered_ = line;
  update();
}

bool BreakpointStrip::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
      if (watched == editor_) updateGeometry();
      [[fallthrough]];
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
      update();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace tavrin
