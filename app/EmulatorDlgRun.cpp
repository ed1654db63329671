// Step, Run and Stop: assembling a changed source, executing one instruction with the
// refresh after it, and the Run loop that keeps the window usable between instructions.
// The loop's passes are those of the Run speed: a Watch pass executes one instruction and
// shows it, a Fast pass a slice of instructions (EmulatorDlgFastRun.cpp).

#include <QApplication>
#include <QCursor>

#include "app/EmulatorDlg.h"
#include "app/RunInputFilter.h"
#include "app/RunSpeed.h"
#include "controls/LineNumberEdit.h"

namespace tavrin {

bool EmulatorDlg::assembleIfModified(bool restoreBanner) {
  if (!sourceModified()) return true;
  return showAssembly(debugger_.assemble(assemblerSource(sourceText_, fileFormat_.encoding)), restoreBanner);
}

bool EmulatorDlg::showAssembly(const AssemblyResult& result, bool restoreBanner) {
  // The assembler's report in the output pane, the faulty line selected, the new image.
  outputText_ = fromAssemblerText(result.output, fileFormat_.encoding);
  updateData(false);  // the report, and the model a .cpu line chose
  if (result.selectLine) editor_->selectLine(*result.selectLine);
  renderMemory();  // an all-zero image after a failure
  if (!result.success) {
    setSourceModified(true);
    if (restoreBanner) state_->writeBanner();
    afterAssembly(false);
    return false;
  }
  setSourceModified(false);
  afterAssembly(true);
  return true;
}

void EmulatorDlg::onStep() {
  updateData(true);
  debugger_.stop();  // a Run in progress ends after its current pass
  if (!assembleIfModified(false)) return;
  // After HCF nothing executes until Stop, Clear or the next assembly resets the machine.
  if (state_->halted) return;
  // A Step executes even while the program waits in WAI, and leaves it waiting.
  beginCommand();
  executeAndShow();
  showChanges();
}

void EmulatorDlg::onRun() {
  if (debugger_.running()) {
    debugger_.stop();  // Run pressed again stops the Run
    return;
  }
  updateData(true);
  if (!assembleIfModified(true)) return;
  if (state_->halted) return;
  runLoop();
}

void EmulatorDlg::runLoop() {
  startRunCommand();  // a Run, or the debugger's command that asked for the loop
  {
    RunInputFilter input(debugger_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    while (debugger_.running()) {
      // A button released where the window did not see it is up for the program too.
      input.followButtons(QGuiApplication::mouseButtons());
      // The speed is read each pass: the user may change it while the program runs.
      if (speedBox_->speed() == RunSpeed::Fast) {
        runFastSlice();
      } else {
        if (fastRun_) endFastRun();
        runPass();
      }
      // Every waiting event, so that Stop, Step, the interrupt buttons, the tabs, the
      // editor and the file commands work between two instructions. While the program
      // waits for input only an event can end the wait, so the loop sleeps until one.
      const bool idle = state_->waitingForInput && debugger_.running();
      paintDeferred(idle);
      QCoreApplication::processEvents(idle ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    }
    if (fastRun_) endFastRun();
    finishRunCommand();  // before the last paint, which shows its marks too
    paintDeferred(true);
    QApplication::restoreOverrideCursor();
  }
  // A Run without a break condition ends in Stop's reset; otherwise the machine stays as
  // the last instruction left it, for Step or Run to go on from.
  if (debugger_.runEndsInReset()) onStop();
}

void EmulatorDlg::runPass() {
  // One pass of the debugger's Run loop: the instruction (unless the program waits in
  // WAI) with the refresh after it, then the Break At condition and the end address.
  const bool executes = !state_->waitingForInput;
  if (executes) updateData(true);  // the user may type, or change a box, while a Run goes on
  // The value is read again each pass: the user may change it while the program runs.
  debugger_.setBreakSetting(breakSetting());
  const bool wasHalted = state_->halted;
  const std::uint16_t pcBefore = state_->PC;
  const SliceResult pass = debugger_.runSlice(1);
  if (pass.executed == 0) return;
  noteInstruction(pass.ir, pcBefore, pass.executed);
  ++executed_;
  if (state_->halted && !wasHalted) haltAndCatchFire();
  showInstruction(pass.ir);
}

void EmulatorDlg::executeAndShow() {
  updateData(true);
  const bool wasHalted = state_->halted;
  const std::uint16_t pcBefore = state_->PC;
  const std::uint16_t ir = debugger_.step();
  noteInstruction(ir, pcBefore, 1);
  ++executed_;
  if (state_->halted && !wasHalted) haltAndCatchFire();
  showInstruction(ir);
}

void EmulatorDlg::showInstruction(std::uint16_t ir) {
  frameUnshown_ = false;  // a Step in the middle of a Fast Run shows all there is
  // The hex dump before the readouts, the screen only when the instruction wrote to it.
  if (currentTab() == kMemoryTab) {
    renderMemory();
  } else if (currentTab() == kDisplayTab && state_->displayDirty) {
    renderDisplay();
  }
  registers_ = showState(*state_, ir);
  addressText_ = addressLabel(state_->PC);
  updateData(false);
  placeCaretOnPc();
  selectSourceLine(state_->PC);
  storePointerPosition();
  showDebugState();
}

void EmulatorDlg::haltAndCatchFire() {
  // HCF takes the byte after it as an operand, so it lies two bytes before the PC.
  const auto address = static_cast<std::uint16_t>(state_->PC - 2);
  appendOutput(QString::asprintf("\r\nHalt and Catch Fire at %04X\r\n", address));
  debugger_.stop();
}

void EmulatorDlg::onStop() {
  updateData(true);
  debugger_.stop();
  debugger_.reset();  // the wait in WAI ends too
  frameUnshown_ = false;  // a Fast Run's last slice is undone
  registers_ = showReset(*state_, registers_);
  updateData(false);
  // The next Step or Run assembles again, which restores what the program overwrote.
  setSourceModified(true);
  placeCaretOnPc();
  selectSourceLine(state_->PC);
  afterStop();
}

}  // namespace tavrin
