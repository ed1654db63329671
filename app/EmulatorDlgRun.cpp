// Step, Run and Stop: assembling a changed source, executing one instruction with the
// refresh after it, and the Run, which a timer drives so that the window takes its events
// between two passes as at any other time: no event loop runs inside a command. A tick
// is a pass of the Run speed: a Watch pass executes one instruction and shows it, a Fast
// pass a slice of instructions (EmulatorDlgFastRun.cpp). The workbench executes them and
// decides how the command ends (HCF, the reset after a Run without a condition); the
// window shows what its stop report says. Whatever ends the Run (Stop, Esc, Run again, a
// break, HCF, a command that needs the machine) ends it in endRun.

#include <QApplication>
#include <QCursor>
#include <QTimer>

#include "app/BoardViews.h"
#include "app/DebugStrip.h"
#include "app/EmulatorDlg.h"
#include "app/MachineWaits.h"
#include "app/RunInputFilter.h"
#include "app/RunSpeed.h"
#include "app/SyntaxBox.h"
#include "controls/LineNumberEdit.h"
#include "workbench/Workbench.h"

namespace tavrin {

bool EmulatorDlg::assembleIfChanged(bool restoreBanner) {
  // The editor's text is the workbench's source; the workbench decides whether it needs
  // assembling, and the window shows the assembly when one was made.
  if (sourceModified()) {
    workbench_->setSource(assemblerSource(sourceText_, fileFormat_.encoding), {.syntax = syntaxBox_->syntax()});
  }
  if (!workbench_->sourceChanged()) return true;
  workbench_->assembleIfChanged();
  return showAssembly(workbench_->assembly(), restoreBanner);
}

void EmulatorDlg::afterSourceReplaced() {
  // A loaded or dropped program: Step Back has nothing of the old one to return to.
  workbench_->replaceSource(assemblerSource(sourceText_, fileFormat_.encoding), {.syntax = syntaxBox_->syntax()});
  clearChanges();
  showDebugState();
  boards_->programLoaded(filePath_);  // the file's board, or this one kept for it
}

bool EmulatorDlg::showAssembly(const AssemblyResult& result, bool restoreBanner) {
  // The assembler's report in the output pane, the faulty line selected, the new image.
  outputText_ = fromAssemblerText(result.output, fileFormat_.encoding);
  updateData(false);  // the report, and the model a .cpu line chose
  if (result.selectLine) editor_->selectLine(*result.selectLine, LineNumberEdit::Band::Error);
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
  debugger_.stop();  // a Run in progress ends with this Step, as after its current pass
  stepOnce();
  endRun();
}

void EmulatorDlg::stepOnce() {
  if (!assembleIfChanged(false)) return;
  // After HCF nothing executes until Stop, Clear or the next assembly resets the machine:
  // the workbench refuses the Step and says so.
  if (!workbench_->canStep()) {
    showStopReport(workbench_->step());
    return;
  }
  // A Step executes even while the program waits in WAI, and leaves it waiting.
  beginCommand();
  executeAndShow();
  showChanges();
}

void EmulatorDlg::onRun() {
  if (runActive_) {
    endRun();  // Run pressed again ends the Run
    return;
  }
  updateData(true);
  if (!assembleIfChanged(true)) return;
  startRun();
}

void EmulatorDlg::startRun() {
  if (!startRunCommand()) return;  // a Run, or the debugger's command that asked for it
  // Every key but Stop's and Pause's is the program's now (and Esc, which ends the Run).
  runInput_ = std::make_unique<RunInputFilter>(
      debugger_, QList<QKeySequence>{debugKey(DebugCommand::Stop), debugKey(DebugCommand::Pause)});
  QApplication::setOverrideCursor(Qt::WaitCursor);
  runActive_ = true;
  updateActions();
  if (runPauses_ == 0) runTimer_->start(0);
  emit runningChanged(true);  // last: whoever listens may take events until the Run ends
}

void EmulatorDlg::runTick() {
  if (workbench_->running() && debugger_.running()) {
    // A button released where the window did not see it is up for the program too.
    runInput_->followButtons(QGuiApplication::mouseButtons());
    // The speed is read each pass: the user may change it while the program runs.
    const RunSpeed speed = speedBox_->speed();
    if (speed == RunSpeed::Fast) {
      runFastSlice();
    } else {
      if (fastRun_) endFastRun();
      if (speed == RunSpeed::Watch) runPass();
      else runPacedPass();
    }
  }
  if (!workbench_->running() || !debugger_.running()) {
    endRun();
    return;
  }
  // While the program waits for input only an event can end the wait: the ticks come
  // once a frame then, instead of as often as the window is idle.
  // The line under the output pane says so; otherwise it stays empty until the Run ends.
  if (machineWaits(*state_)) {
    showStopReport(workbench_->waitingReport());
  } else {
    debugStrip_->setReport(QString());
  }
  // A rate or Real time has nothing due sooner either.
  const RunSpeed speed = speedBox_->speed();
  const bool paced = speed != RunSpeed::Watch && speed != RunSpeed::Fast;
  const bool idle = machineWaits(*state_) || paced;
  paintDeferred(idle);
  runTimer_->setInterval(idle ? kRunFrameMilliseconds : 0);
}

void EmulatorDlg::endRun() {
  if (!runActive_) return;
  // The report of the command, which has ended in a tick already or ends here; a Run
  // that tested no Break At condition has ended in Stop's reset.
  const StopReport report = workbench_->pause();
  runTimer_->stop();
  runActive_ = false;
  runInput_.reset();
  if (fastRun_) endFastRun();
  finishRunCommand(report.reset);  // before the last paint, which shows its marks too
  paintDeferred(true);
  QApplication::restoreOverrideCursor();
  // The window shows Stop's reset; otherwise the machine stays as the last instruction
  // left it, for Step or Run to go on from.
  if (report.reset) onStop();
  showStopReport(report);
  updateActions();
  emit runningChanged(false);
}

void EmulatorDlg::pauseRun(bool paused) {
  runPauses_ += paused ? 1 : -1;
  if (!runActive_) return;
  runInput_->setResting(runPauses_ > 0);  // the dialog's keys are its own
  if (runPauses_ > 0) {
    runTimer_->stop();
  } else {
    runTimer_->start(0);
  }
}

void EmulatorDlg::runPass() {
  // One pass of the debugger's Run loop: the instruction (unless the program waits in
  // WAI) with the refresh after it, then the Break At condition and the end address.
  const bool executes = !machineWaits(*state_);
  if (executes) updateData(true);  // the user may type, or change a box, while a Run goes on
  // The value is read again each pass: the user may change it while the program runs.
  workbench_->setBreakSetting(breakSetting());
  workbench_->setPace({.mode = RunMode::Watch});
  const std::uint64_t before = workbench_->commandExecuted();
  const std::optional<StopReport> end = workbench_->tick();
  const std::uint64_t ran = workbench_->commandExecuted() - before;
  if (ran == 0) return;
  const std::uint16_t ir = workbench_->commandIr();
  ++executed_;
  if (end && end->kind == StopKind::Halted) haltAndCatchFire(*end);
  showInstruction(ir);
}

void EmulatorDlg::executeAndShow() {
  updateData(true);
  const StopReport report = workbench_->step();
  showStopReport(report);
  if (report.refused) return;
  ++executed_;
  if (report.kind == StopKind::Halted) haltAndCatchFire(report);
  showInstruction(report.ir);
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

void EmulatorDlg::haltAndCatchFire(const StopReport& report) {
  // The report names HCF's own address; the command has ended with it.
  appendOutput(QStringLiteral("\r\n%1\r\n").arg(QString::fromStdString(haltText(report.address))));
}

void EmulatorDlg::onPause() {
  if (!runActive_) return;
  workbench_->pauseHere();  // where it is, never in the reset
  endRun();
}

void EmulatorDlg::showStopReport(const StopReport& report) {
  debugStrip_->setReport(QString::fromStdString(report.sentence));
}

void EmulatorDlg::onStop() {
  updateData(true);
  showStopReport(workbench_->stopAndReset());  // a Run in progress ends, the wait in WAI too
  frameUnshown_ = false;  // a Fast Run's last slice is undone
  // The reset put the banner back on the screen: the view shows the machine as it is now.
  if (currentTab() == kMemoryTab) {
    renderMemory();
  } else if (currentTab() == kDisplayTab) {
    renderDisplay();
  }
  registers_ = showReset(*state_, registers_);
  updateData(false);
  // The next Step or Run assembles again, which restores what the program overwrote.
  setSourceModified(true);
  placeCaretOnPc();
  selectSourceLine(state_->PC);
  afterStop();
  endRun();
  updateActions();
}

}  // namespace tavrin
