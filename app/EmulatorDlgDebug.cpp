// The window's debugger: the breakpoints of the editor's strip (and of the Listing tab),
// Step Back, Step Over, Step Out and Run to Cursor with their keys, the marks of what the
// last command changed, the cycle readout and the IR's instruction, values typed over the
// readouts and the bytes of the Memory tab, the editor kept read-only during a Run, and
// the interrupt buttons pressed while their request waits. The decisions are the core's
// (debugger/): this file asks and shows.

#include <limits>

#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>

#include "app/BoardViews.h"
#include "app/CallStackPane.h"
#include "app/DebugStrip.h"
#include "app/EmulatorDlg.h"
#include "app/FileText.h"
#include "app/ListingPane.h"
#include "app/Readout.h"
#include "app/ValueEditor.h"
#include "app/ViewPane.h"
#include "controls/BreakpointStrip.h"
#include "controls/LineNumberEdit.h"
#include "controls/LineNumberMargin.h"
#include "debugger/LineBreakpoints.h"
#include "views/DebugTexts.h"
#include "views/HexText.h"
#include "views/ListingView.h"
#include "workbench/Workbench.h"

namespace tavrin {

namespace {

constexpr std::uint16_t bit(Register reg) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(reg)); }

// The readouts in the order of readouts_, with the register or CCR bit each shows.
struct ReadoutMeaning {
  std::optional<Register> reg;  // none: a flag, or IR
  std::uint8_t flag = 0;        // the CCR bit of a flag
};
constexpr std::array<ReadoutMeaning, 13> kReadoutMeanings = {{
    {Register::PC}, {Register::SP}, {Register::X}, {Register::Y}, {Register::A}, {Register::B},
    {std::nullopt},  // IR
    {std::nullopt, ccr::H}, {std::nullopt, ccr::I}, {std::nullopt, ccr::N},
    {std::nullopt, ccr::Z}, {std::nullopt, ccr::V}, {std::nullopt, ccr::C},
}};
constexpr std::size_t kIrReadoutIndex = 6;

QString fromSource(const std::string& bytes, TextEncoding encoding) {
  const auto size = static_cast<qsizetype>(bytes.size());
  return encoding == TextEncoding::Latin1 ? QString::fromLatin1(bytes.data(), size)
                                          : QString::fromUtf8(bytes.data(), size);
}

}  // namespace

// --- construction -----------------------------------------------------------------------

void EmulatorDlg::initDebugger() {
  breakpoints_->setToolTip(QStringLiteral("Click beside a line to set or clear its breakpoint (%1)")
                               .arg(QString::fromLatin1(debugKeyName(DebugCommand::ToggleBreakpoint))));
  connect(breakpoints_, &BreakpointStrip::dotsChanged, this, [this] {
    syncBreakpoints();
    listing_->showBreakpoints(breakpoints_->dots());
  });
  connect(listing_, &ListingPane::breakpointClicked, this, [this](int line) { breakpoints_->toggle(line); });
  connect(editor_->document(), &QTextDocument::modificationChanged, this,
          [this](bool modified) { listing_->setStale(modified && !listing_->listing().rows.empty()); });

  // Pressed while the request waits; after the button's own handler has made it.
  irqButton_->setCheckable(true);
  nmiButton_->setCheckable(true);
  connect(irqButton_, &QPushButton::clicked, this, &EmulatorDlg::showInterruptRequests);
  connect(nmiButton_, &QPushButton::clicked, this, &EmulatorDlg::showInterruptRequests);
  irqButton_->setToolTip(
      QStringLiteral("Interrupt request (IRQ). The next instruction takes it unless the I flag masks it; "
                     "the button stays pressed while the request waits."));
  nmiButton_->setToolTip(
      QStringLiteral("Non-maskable interrupt (NMI). The next instruction takes it; "
                     "the button stays pressed while the request waits."));
  for (const RegisterReadout& r : readouts_) {
    r.readout->setToolTip(r.readout == readouts_[kIrReadoutIndex].readout
                              ? QString()
                              : QStringLiteral("Double-click or F2 to type a new value"));
  }
  // A Run goes on until something stops it: no step limit.
  RunRequest request;
  request.maxSteps = std::numeric_limits<std::uint64_t>::max();
  workbench_->setRequest(request);
  showDebugState();
}

// --- commands ---------------------------------------------------------------------------

void EmulatorDlg::onStepBack() {
  if (runActive_) return;
  updateData(true);
  beginCommand();
  if (workbench_->stepBack(true)) {
    showStopReport(workbench_->lastReport());
    // The views as the machine stood then; the ports are the history's, so the pointer's
    // cell is not stored anew.
    showMachineAsItStands(true);
  }
  showChanges();
  showDebugState();
}

void EmulatorDlg::beginRunCommand(RunCommand command) {
  // As Run does: a changed source is assembled first, and nothing runs after a failure
  // or HCF.
  if (runActive_) return;
  updateData(true);
  if (!assembleIfChanged(true)) return;
  std::optional<std::uint16_t> target;
  if (command == RunCommand::ToCursor) {
    const int line = editor_->textCursor().blockNumber();
    target = runToLineAddress(debugger_, line);
    if (!target) {
      appendOutput(QStringLiteral("\r\nRun to Cursor: no instruction at or after line %1\r\n").arg(line + 1));
      updateData(false);
      return;
    }
  }
  runCommand_ = command;
  runTarget_ = target.value_or(0);
  startRun();
}

void EmulatorDlg::onStepOver() { beginRunCommand(RunCommand::StepOver); }
void EmulatorDlg::onStepOut() { beginRunCommand(RunCommand::StepOut); }
void EmulatorDlg::onRunToCursor() { beginRunCommand(RunCommand::ToCursor); }

bool EmulatorDlg::startRunCommand() {
  // The Run's first step: the command begun, the changes counted from here, the editor
  // closed to typing and the strip's commands resting until the Run ends.
  const RunCommand command = runCommand_;
  runCommand_ = RunCommand::Run;
  beginCommand();
  runStartExecuted_ = debugger_.executed();
  workbench_->setBreakSetting(breakSetting());
  // Only a Run ends in Stop's reset when it tested no Break At condition; under a
  // board's monitor it ends where the program returned to it, its output kept.
  workbench_->setResetAfterUnconditionedRun(command == RunCommand::Run && !workbench_->board().monitor);
  bool started = false;
  switch (command) {
    case RunCommand::Run: started = workbench_->run(); break;
    case RunCommand::StepOver: started = workbench_->stepOver(); break;
    case RunCommand::StepOut: started = workbench_->stepOut(); break;
    case RunCommand::ToCursor: started = workbench_->runTo(runTarget_); break;
  }
  // Refused (HCF, no instruction): the report says why, and nothing runs.
  if (!started) {
    showStopReport(workbench_->lastReport());
    return false;
  }
  setRunning(true);
  return true;
}

void EmulatorDlg::finishRunCommand(bool endsInReset) {
  setRunning(false);
  paintDeferred_ = true;  // the end of the Run paints the whole window once
  // A Run that ends in Stop's reset shows the reset, not what the program changed.
  if (endsInReset) return;
  showChanges();
  showDebugState();
}

void EmulatorDlg::toggleBreakpointAtCursor() {
  if (runActive_) return;
  breakpoints_->toggle(editor_->textCursor().blockNumber());
}

// --- what the commands change -----------------------------------------------------------

void EmulatorDlg::beginCommand() {
  clearChanges();
  changes_.begin(*state_);
}

void EmulatorDlg::showChanges() {
  const ChangeSet change = changes_.since(*state_);
  for (std::size_t i = 0; i < readouts_.size(); ++i) {
    const ReadoutMeaning& meaning = kReadoutMeanings[i];
    const bool marked = meaning.reg ? (change.registers & bit(*meaning.reg)) != 0 : (change.flags & meaning.flag) != 0;
    readouts_[i].readout->setMarked(marked);
  }
  changedBytes_ = change.bytes;
  if (currentTab() == kMemoryTab) pane_->setMarks(bytePositions(changedBytes_, viewBase_, paneRows()));
}

void EmulatorDlg::clearChanges() {
  changes_ = {};
  changedBytes_.clear();
  for (const RegisterReadout& r : readouts_) r.readout->setMarked(false);
  pane_->setMarks({});
}

// --- what the window learns after each command ------------------------------------------

void EmulatorDlg::afterAssembly(bool success) {
  clearChanges();
  if (!success) {
    breakpoints_->forgetCodeLines();
    listing_->clearListing();
    debugger_.clearBreakpoints();
    showDebugState();
    return;
  }
  breakpoints_->setCodeLines(instructionLines(debugger_));
  syncBreakpoints();
  // The listing of exactly the text that was assembled.
  const std::string source = assemblerSource(sourceText_, fileFormat_.encoding);
  std::vector<ListingSymbol> symbols;
  for (const Symbol& s : debugger_.symbols()) symbols.push_back({s.name, s.value});
  Listing listing = renderListing(source, debugger_.listing(), symbols, *state_);
  const QString text = fromSource(listing.text, fileFormat_.encoding);
  listing_->setListing(std::move(listing), text);
  listing_->showBreakpoints(breakpoints_->dots());
  showDebugState();
}

void EmulatorDlg::afterProgramCleared() {
  clearChanges();
  breakpoints_->forgetCodeLines();
  listing_->clearListing();
  showDebugState();
}

void EmulatorDlg::afterStop() {
  clearChanges();
  showDebugState();
}

void EmulatorDlg::syncBreakpoints() {
  // The dots follow the text; the addresses are the last assembly's. While the text
  // differs from what was assembled, the next Step or Run assembles first and sets them
  // then. The text is compared, not the modified mark: the dots move before the mark
  // changes, and an undo brings back the assembled text with the mark.
  if (workbench_->sourceChanged()) return;
  if (assemblerSource(editorText(), fileFormat_.encoding) != workbench_->source()) return;
  setLineBreakpoints(debugger_, breakpoints_->dots());
}

void EmulatorDlg::showDebugState() {
  // During a Run once a frame at most: the texts below cost more than an instruction, and
  // the screen shows no more of them anyway. The Run's end shows them all.
  if (runActive_) {
    if (debugClock_.isValid() && debugClock_.elapsed() < kRunFrameMilliseconds) return;
    debugClock_.start();
  }
  // The instruction that brought the machine to this state, from the history.
  const Snapshot snap = workbench_->snapshot();
  const std::optional<int> last = snap.ir && state_->cycles > 0 ? instructionCycles(state_->cpuModel, *snap.ir)
                                                                : std::nullopt;
  debugStrip_->setCycles(cyclesText(state_->cycles, last));
  updateActions();  // Step Back has something to undo or not
  const SymbolLookup labels = [this](std::uint16_t a) { return debugger_.labelAt(a); };
  readouts_[kIrReadoutIndex].readout->setToolTip(
      snap.ir ? QString::fromStdString(instructionText(*state_, *snap.ir, snap.irAddress, labels))
               : QStringLiteral("not known: the history holds no record of this instruction"));
  if (currentTab() == kListingTab) markListingPc();
  if (callStack_ != nullptr && callStack_->isVisible()) callStack_->refresh();
  boards_->refresh();
}

void EmulatorDlg::markListingPc() {
  const auto line = sourceLineAt(*state_, state_->PC);
  listing_->markLine(line ? std::optional<int>(static_cast<int>(*line)) : std::nullopt);
}

void EmulatorDlg::showInterruptRequests() {
  irqButton_->setChecked((state_->pendingInterrupts & kIrqPending) != 0);
  nmiButton_->setChecked((state_->pendingInterrupts & kNmiPending) != 0);
}

void EmulatorDlg::setRunning(bool running) {
  // Keys during a Run belong to the program: the editor takes none, and looks it.
  editor_->setReadOnly(running);
  if (running) {
    editorPalette_ = editor_->palette();
    QPalette grey = editorPalette_;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      grey.setColor(group, QPalette::Text, editorPalette_.color(QPalette::Disabled, QPalette::Text));
      grey.setColor(group, QPalette::Base, editorPalette_.color(QPalette::Active, QPalette::Button));
    }
    editor_->setPalette(grey);
    editor_->margin()->setTextColour(editorPalette_.color(QPalette::Disabled, QPalette::Text), true);
    editor_->margin()->setBackColour(editorPalette_.color(QPalette::Active, QPalette::Button), true);
  } else {
    editor_->setPalette(editorPalette_);  // the margin takes its colours back with it
  }
  showDebugState();
}

// --- values typed by hand ---------------------------------------------------------------

bool EmulatorDlg::doubleClick(QObject* watched, QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || runActive_) return false;
  if (watched == pane_) {
    if (currentTab() != kMemoryTab) return false;
    editByte(event->position().toPoint());
    return true;
  }
  for (std::size_t i = 0; i < readouts_.size(); ++i) {
    if (watched == readouts_[i].readout && i != kIrReadoutIndex && readouts_[i].readout->isVisible()) {
      editReadout(i);
      return true;
    }
  }
  return false;
}

bool EmulatorDlg::editFocusedValue(QObject* focused) {
  // F2: the readout with the focus, or the Memory tab's marked byte, as a double-click.
  if (runActive_) return false;
  if (focused == pane_) {
    if (currentTab() != kMemoryTab || !pane_->caret()) return false;
    editByte(pane_->cellRect(*pane_->caret(), 1).center());
    return true;
  }
  for (std::size_t i = 0; i < readouts_.size(); ++i) {
    if (focused == readouts_[i].readout && i != kIrReadoutIndex) {
      editReadout(i);
      return true;
    }
  }
  return false;
}

void EmulatorDlg::editReadout(std::size_t index) {
  Readout* readout = readouts_[index].readout;
  const ReadoutMeaning meaning = kReadoutMeanings[index];
  const int bits = meaning.reg ? registerBits(*meaning.reg) : 1;
  const QRect area(readout->mapTo(this, QPoint(0, 0)), readout->size());
  ValueEditor::open(this, area, readout->text(), (bits + 3) / 4 + 2, [this, meaning, bits](const QString& text) {
    const auto value = parseTypedValue(text.toStdString(), bits);
    if (!value || runActive_) return false;
    beginCommand();
    if (meaning.reg) {
      debugger_.setRegister(*meaning.reg, *value);
    } else {
      const auto ccrValue = static_cast<std::uint16_t>(*value != 0 ? state_->CCR | meaning.flag : state_->CCR & ~meaning.flag);
      debugger_.setRegister(Register::CCR, ccrValue);
    }
    showTypedChange();
    return true;
  });
}

void EmulatorDlg::editByte(QPoint panePosition) {
  // The byte under the pointer, picked as a click picks it.
  pickByte(panePosition);
  const QPoint at = panePosition - pane_->textOrigin();
  CharacterCell cell = paneCell();
  cell.height += 1;
  const MemoryCaret picked = ::tavrin::pickByte(at.x(), at.y(), cell, viewBase_, paneRows());
  const std::uint16_t address = picked.address;
  const QRect area(pane_->mapTo(this, pane_->cellRect(picked.position, ViewPane::kCaretColumns).topLeft()),
                   pane_->cellRect(picked.position, ViewPane::kCaretColumns).size());
  ValueEditor::open(this, area, QString::fromStdString(hex::text(state_->memory[address], 2)), 4,
                    [this, address](const QString& text) {
                      const auto value = parseTypedValue(text.toStdString(), 8);
                      if (!value || runActive_) return false;
                      beginCommand();
                      debugger_.poke(address, static_cast<std::uint8_t>(*value));
                      showTypedChange();
                      return true;
                    });
}

void EmulatorDlg::showMachineAsItStands(bool scrollLineAlways) {
  if (currentTab() == kMemoryTab) renderMemory();
  else if (currentTab() == kDisplayTab) renderDisplay();
  const Snapshot snap = workbench_->snapshot();
  registers_ = showState(*state_, snap.ir.value_or(0));
  if (!snap.ir) registers_.IR = "----";
  addressText_ = addressLabel(state_->PC);
  updateData(false);
  placeCaretOnPc();
  selectSourceLine(state_->PC, scrollLineAlways);
}

void EmulatorDlg::showTypedChange() {
  showMachineAsItStands(false);
  showChanges();
  showDebugState();
}

// --- the Listing tab --------------------------------------------------------------------

void EmulatorDlg::showListingPage() {
  listing_->setStale(sourceModified() && !listing_->listing().rows.empty());
  markListingPc();
}

}  // namespace tavrin
