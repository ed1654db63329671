// The tab pane: switching tabs, the Memory tab's hex dump with its caret, scrolling,
// pick and cursor keys, the Display tab's screen, the Reference tab's text, and the
// source line and mouse port that follow the program counter.

#include <QCursor>
#include <QLayout>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

#include "app/ColourScheme.h"
#include "app/EmulatorDlg.h"
#include "app/RegisterMarks.h"
#include "app/ViewPane.h"
#include "controls/LineNumberEdit.h"
#include "views/DisplayView.h"
#include "views/ProgrammingReference.h"

namespace tavrin {

namespace {

std::optional<CursorKey> cursorKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left: return CursorKey::Left;
    case Qt::Key_Right: return CursorKey::Right;
    case Qt::Key_Up: return CursorKey::Up;
    case Qt::Key_Down: return CursorKey::Down;
    default: return std::nullopt;
  }
}

}  // namespace

int EmulatorDlg::currentTab() const { return tabs_->currentIndex(); }

CharacterCell EmulatorDlg::paneCell() const { return pane_->cell(); }

void EmulatorDlg::onTabChanged(int tab) {
  const int firstLine = editor_->firstVisibleLine();
  const bool modified = sourceModified();
  if (modified) updateData(true);
  placeViewArea(tab);
  pane_->setMarks({});
  registerMarks_->clear();
  switch (tab) {
    case kDisplayTab:
      pane_->setCaret(std::nullopt);
      renderDisplay();
      viewScroll_->hide();
      break;
    case kReferenceTab:
      pane_->setCaret(std::nullopt);
      setViewScrollRange(kReferenceScrollMaximum, referenceScrollPage(paneRows()));
      showReference(0);
      viewScroll_->show();
      break;
    case kListingTab:
      pane_->setCaret(std::nullopt);
      showListingPage();
      break;
    default:
      viewBase_ = 0;
      setViewScrollRange(kMemoryScrollMaximum, memoryScrollPage(paneRows()));
      renderMemory();
      viewScroll_->show();
      // The block marks the PC's byte, as after an instruction, whatever was marked
      // when another tab was chosen.
      caretAddress_ = state_->PC;
      addressText_ = addressLabel(state_->PC);
      showCaret();
      break;
  }
  applyPaneColours();
  updateData(false);
  if (modified) setSourceModified(true);
  editor_->setFirstVisibleLine(firstLine);
}

void EmulatorDlg::placeViewArea(int tab) {
  // The three views share one pane: it moves to the page of the tab chosen.
  if (tab != kMemoryTab && tab != kDisplayTab && tab != kReferenceTab) return;
  QWidget* page = tabs_->widget(tab);
  if (viewArea_->parentWidget() == page) return;
  page->layout()->addWidget(viewArea_);
  viewArea_->show();
}

int EmulatorDlg::paneRows() const { return std::max(pane_->visibleLines(), 1); }

void EmulatorDlg::onPaneLinesChanged() {
  // The pane shows a different number of rows: the dump and the scroll bar's page follow,
  // and both views stay where they were scrolled to.
  switch (currentTab()) {
    case kMemoryTab:
      setViewScrollRange(kMemoryScrollMaximum, memoryScrollPage(paneRows()), true);
      renderMemory();
      showCaret();
      break;
    case kReferenceTab:
      setViewScrollRange(kReferenceScrollMaximum, referenceScrollPage(paneRows()), true);
      showReference(viewScroll_->value());
      break;
    default:
      break;
  }
}

void EmulatorDlg::setViewScrollRange(int maximum, int page, bool keepPosition) {
  // The thumb covers `page` positions, so its top stops at maximum - page + 1.
  const QSignalBlocker quiet(viewScroll_);
  viewScroll_->setRange(0, std::max(maximum - page + 1, 0));
  viewScroll_->setPageStep(page);
  viewScroll_->setSingleStep(1);
  if (!keepPosition) viewScroll_->setValue(0);
}

void EmulatorDlg::onViewScrolled(int position) {
  if (currentTab() == kMemoryTab) {
    viewBase_ = viewBaseForScrollPosition(position);
    renderMemory();
    showCaret();
  } else if (currentTab() == kReferenceTab) {
    showReference(position);
  }
}

void EmulatorDlg::applyPaneColours() {
  const ColourScheme colours = ColourScheme::of(*this);
  using enum ColourRole;
  switch (currentTab()) {
    case kDisplayTab: pane_->setColours(colours[DisplayText], colours[DisplayBack], true); break;
    case kReferenceTab: pane_->setColours(colours[ReferenceText], colours[ReferenceBack], false); break;
    default: pane_->setColours(colours[MemoryText], colours[MemoryBack], false); break;
  }
}

void EmulatorDlg::renderMemory() {
  if (currentTab() != kMemoryTab) return;
  viewText_ = ::tavrin::renderMemory(*state_, viewBase_, paneRows());
  pane_->setText(viewText_);
  pane_->setMarks(bytePositions(changedBytes_, viewBase_, paneRows()));
  registerMarks_->show(viewBase_, paneRows(), &debugger_.devices());
}

void EmulatorDlg::renderDisplay() {
  viewText_ = ::tavrin::renderDisplay(*state_);
  updateData(false);
}

void EmulatorDlg::showReference(int position) {
  viewBase_ = referenceOffset(position);  // here the byte offset into the text
  viewText_.assign(referenceFrom(position));
  pane_->setText(viewText_);
}

void EmulatorDlg::placeCaretOnPc() {
  if (currentTab() != kMemoryTab) return;
  caretAddress_ = state_->PC;
  showCaret();
}

void EmulatorDlg::showCaret() {
  if (currentTab() != kMemoryTab || !caretAddress_ || *caretAddress_ < viewBase_) {
    pane_->setCaret(std::nullopt);
    return;
  }
  // No byte is marked while the caret's byte lies outside the dump.
  const auto offset = static_cast<int>(*caretAddress_ - viewBase_);
  pane_->setCaret(offset < memoryBytesShown(viewBase_, paneRows())
                      ? std::optional<TextPosition>(memoryTextPosition(offset))
                      : std::nullopt);
}

void EmulatorDlg::pickByte(QPoint panePosition) {
  if (currentTab() != kMemoryTab) return;
  pane_->setFocus();
  const QPoint at = panePosition - pane_->textOrigin();
  // The pick counts rows of h - 1 pixels; the pane's rows are one line high.
  CharacterCell cell = paneCell();
  cell.height += 1;
  const MemoryCaret picked = ::tavrin::pickByte(at.x(), at.y(), cell, viewBase_, paneRows());
  caretAddress_ = picked.address;
  addressText_ = addressLabel(picked.address);
  updateData(false);
  showCaret();
  selectSourceLine(picked.address, true);
}

bool EmulatorDlg::cursorKey(int qtKey) {
  const auto key = cursorKeyOf(qtKey);
  if (!key || currentTab() != kMemoryTab) return false;
  pane_->setFocus();
  const TextPosition from = pane_->caret().value_or(memoryTextPosition(0));
  const MemoryCaret moved = moveCursor(*key, from, viewBase_, paneRows());
  if (moved.scrolled) {
    // The scroll bar keeps its position.
    viewBase_ = moved.viewBase;
    renderMemory();
  }
  caretAddress_ = moved.address;
  addressText_ = addressLabel(moved.address);
  updateData(false);
  showCaret();
  return true;
}

void EmulatorDlg::showMemoryAt(std::uint16_t address) {
  if (currentTab() != kMemoryTab) tabs_->setCurrentIndex(kMemoryTab);
  // The address's row at the top, or as near as the scroll bar goes.
  {
    const QSignalBlocker quiet(viewScroll_);
    viewScroll_->setValue(std::min(address / kMemoryBytesPerRow, viewScroll_->maximum()));
  }
  viewBase_ = viewBaseForScrollPosition(viewScroll_->value());
  renderMemory();
  caretAddress_ = address;
  addressText_ = addressLabel(address);
  updateData(false);
  showCaret();
  pane_->setFocus();
}

void EmulatorDlg::selectSourceLine(std::uint16_t address, bool always) {
  // An address without source (data, or no program) leaves the highlight where it is.
  const auto line = sourceLineAt(*state_, address);
  if (!line) return;
  const int index = static_cast<int>(*line);
  // Highlighting the same line again would only repaint it, unless it shows as refused.
  if (!always && index == editor_->highlightedLine() &&
      editor_->highlightedBand() == LineNumberEdit::Band::Current) {
    return;
  }
  editor_->selectLine(index);
}

void EmulatorDlg::storePointerPosition() {
  // During a Run the pointer is asked for once a frame: on a display server each question
  // is a round trip, and the pointer moves no faster than the frames.
  if (!runActive_ || !pointerClock_.isValid() || pointerClock_.elapsed() >= kRunFrameMilliseconds) {
    pointer_ = QCursor::pos();
    pointerClock_.start();
  }
  const QPoint at = pane_->mapFromGlobal(pointer_) - pane_->textOrigin();
  debugger_.storePointerPosition(at.x(), at.y(), paneCell());
}

}  // namespace tavrin
