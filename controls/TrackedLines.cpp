#include "controls/TrackedLines.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace tavrin {

TrackedLines::TrackedLines(QTextDocument* document, QObject* parent) : QObject(parent), document_(document) {
  // A document reports its changes only once it has a layout; an editor's has one.
  document_->documentLayout();
  connect(document_, &QTextDocument::contentsChange, this, &TrackedLines::onContentsChange);
}

TrackedLines::Mark TrackedLines::markAt(int position) const {
  QTextBlock block = document_->findBlock(position);
  if (!block.isValid()) block = document_->lastBlock();
  return {block.position(), block.length()};
}

void TrackedLines::set(int line, bool marked) {
  const QTextBlock block = document_->findBlockByNumber(line);
  if (line < 0 || !block.isValid()) return;
  const Mark mark = markAt(block.position());
  const auto at = std::lower_bound(marks_.begin(), marks_.end(), mark);
  const bool present = at != marks_.end() && at->start == mark.start;
  if (present == marked) return;
  if (marked) marks_.insert(at, mark);
  else marks_.erase(at);
  refresh();
}

void TrackedLines::assign(std::span<const int> lines) {
  marks_.clear();
  for (int line : lines) {
    const QTextBlock block = document_->findBlockByNumber(line);
    if (line >= 0 && block.isValid()) marks_.push_back(markAt(block.position()));
  }
  normalise();
  refresh();
}

void TrackedLines::clear() {
  marks_.clear();
  refresh();
}

bool TrackedLines::contains(int line) const { return std::binary_search(lines_.begin(), lines_.end(), line); }

void TrackedLines::refresh() {
  std::vector<int> numbers;
  numbers.reserve(marks_.size());
  for (const Mark& m : marks_) numbers.push_back(document_->findBlock(m.start).blockNumber());
  if (numbers == lines_) return;
  lines_ = std::move(numbers);
  emit changed();
}

int TrackedLines::mapStart(int start, int extent, int position, int removed, int added) {
  if (start < position) return start;
  const int end = position + removed;
  if (removed == 0) return start + added;
  // Right behind the removed text, which took the line break before the line.
  if (start >= end) return start - removed + added;
  // The line's start was removed: all of it with a line break beside it (its own, or the
  // one before it), or only its first part.
  const bool whole = end >= start + extent || (position < start && end >= start + extent - 1);
  if (whole) return -1;
  return start == position ? position + added : position;
}

bool TrackedLines::sameLayout(int position, int length) const {
  for (const Mark& m : marks_) {
    if (m.start > position + length || m.start + m.extent <= position) continue;
    const Mark now = markAt(m.start);
    if (now.start != m.start || now.extent != m.extent) return false;
  }
  return true;
}

void TrackedLines::onContentsChange(int position, int removed, int added) {
  if (marks_.empty()) return;
  if (removed == added && sameLayout(position, removed)) return;
  std::vector<Mark> moved;
  moved.reserve(marks_.size());
  for (const Mark& m : marks_) {
    const int to = mapStart(m.start, m.extent, position, removed, added);
    if (to < 0) continue;
    const Mark now = markAt(to);
    // An empty line joined onto another is gone.
    if (m.extent <= 1 && now.start != to) continue;
    moved.push_back(now);
  }
  marks_ = std::move(moved);
  normalise();
  refresh();
}

void TrackedLines::normalise() {
  std::sort(marks_.begin(), marks_.end());
  marks_.erase(std::unique(marks_.begin(), marks_.end(),
                           [](const Mark& a, const Mark& b) { return a.start == b.start; }),
               marks_.end());
}

}  // namespace tavrin
