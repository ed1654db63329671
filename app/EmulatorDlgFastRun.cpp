// The Fast passes of the Run, and the passes of the rates and Real time, which the
// workbench paces by its clock and which show the machine after each pass as a Fast
// frame does.
//
// The Fast passes. A pass is a slice: instructions executed through the
// workbench in chunks (a workbench tick each), for a few milliseconds or until the next
// frame is due (FastRunPacer), in one tick of the Run's timer; then the window takes its
// events as after a Watch pass, so that keys, the mouse buttons, Stop, Esc, Step, the
// interrupt buttons and closing work as they do there. Once a frame, and at once when a slice ends the Run or begins a wait,
// the controls show the machine: the registers, the Memory tab's rows or the screen when
// it was written, the PC's source line, and the running count under the output pane.
//
// The debugger tests the breakpoints, the Break At condition, the end address, WAI and
// HCF after every instruction of a slice, so a Fast Run stops on the very instruction
// that a Watch Run stops on.

#include <QPlainTextEdit>
#include <QScreen>

#include "app/EmulatorDlg.h"
#include "app/MachineWaits.h"
#include "app/RunCounter.h"
#include "app/RunSpeed.h"
#include "workbench/Workbench.h"

namespace tavrin {

void EmulatorDlg::runFastSlice() {
  if (!fastRun_) {
    fastRun_ = true;
    pacer_.begin(frameInterval(screen() != nullptr ? screen()->refreshRate() : 0));
    if (runCounter_ == nullptr) runCounter_ = new RunCounter(output_);
  }
  if (!machineWaits(*state_)) updateData(true);  // the user may type, or change a box, meanwhile
  workbench_->setBreakSetting(breakSetting());
  // The mouse port once a slice: the program sees the pointer's cell as it was when the
  // slice began.
  storePointerPosition();

  bool ended = false;  // the slice ended the Run or began a wait
  std::optional<StopReport> end;
  pacer_.beginSlice();
  for (;;) {
    // A tick of the chunk alone: the pacer reads the clock between two chunks.
    const std::uint64_t chunk = pacer_.chunk();
    workbench_->setPace({.mode = RunMode::Fast, .sliceNanoseconds = 0, .fastChunk = chunk});
    const std::uint64_t before = workbench_->commandExecuted();
    end = workbench_->tick(chunk);
    const std::uint64_t ran = noteTick(before);
    const bool timeLeft = pacer_.chunkDone(ran);
    if (end || machineWaits(*state_)) {
      ended = true;
      break;
    }
    if (!timeLeft) break;
  }
  // A Run that ended in Stop's reset counts what it ran before the reset.
  if (end && end->reset) {
    runCounter_->count(runStartExecuted_ + end->executed, end->cycles);
  } else {
    runCounter_->count(debugger_.executed(), state_->cycles);
  }
  if (end && end->kind == StopKind::Halted) haltAndCatchFire(*end);
  if (frameUnshown_ && (ended || pacer_.frameDue())) showFrame();
}

std::uint64_t EmulatorDlg::noteTick(std::uint64_t before) {
  // What a tick ran since `before`, counted, with what it leaves to show.
  const std::uint64_t ran = workbench_->commandExecuted() - before;
  executed_ += ran;
  if (ran > 0) {
    lastIr_ = workbench_->commandIr();
    frameUnshown_ = true;
  }
  screenWritten_ = screenWritten_ || workbench_->tickWroteDisplay();
  return ran;
}

void EmulatorDlg::runPacedPass() {
  // A rate or Real time: what the workbench's clock says is due since the last tick, then
  // the machine shown as after a Fast slice.
  if (!machineWaits(*state_)) updateData(true);  // the user may type, or change a box, meanwhile
  workbench_->setBreakSetting(breakSetting());
  storePointerPosition();
  const std::optional<std::uint64_t> rate = instructionsPerSecond(speedBox_->speed());
  workbench_->setPace(rate ? Pace{.mode = RunMode::Rate, .instructionsPerSecond = *rate}
                           : Pace{.mode = RunMode::RealTime, .clockHz = workbench_->board().clockHz});
  const std::uint64_t before = workbench_->commandExecuted();
  const std::optional<StopReport> end = workbench_->tick();
  noteTick(before);
  if (end && end->kind == StopKind::Halted) haltAndCatchFire(*end);
  if (frameUnshown_) showFrame();
}

void EmulatorDlg::showFrame() {
  frameUnshown_ = false;
  // As after an instruction of a Watch Run: the hex dump before the readouts.
  if (currentTab() == kMemoryTab) {
    renderMemory();
  } else if (currentTab() == kDisplayTab && screenWritten_) {
    renderDisplay();
  }
  screenWritten_ = false;  // another tab draws the screen anew when it is chosen
  registers_ = showState(*state_, lastIr_);
  addressText_ = addressLabel(state_->PC);
  updateData(false);
  placeCaretOnPc();
  // Where PC has no line (the end address, past HCF), the last instruction's line, as a
  // Watch Run leaves it after its last pass.
  const std::optional<History::FetchedInstruction> last = workbench_->currentInstruction();
  if (!sourceLineAt(*state_, state_->PC) && last) {
    selectSourceLine(last->address);
  } else {
    selectSourceLine(state_->PC);
  }
  showDebugState();
  if (!fastRun_) return;  // a paced pass
  runCounter_->showCount();
  pacer_.frameShown();
  ++framesShown_;
}

void EmulatorDlg::endFastRun() {
  // Esc, Stop, Run again or closing came between two frames: the controls show the
  // machine as the last slice left it (Stop has shown its reset itself).
  if (frameUnshown_) showFrame();
  fastRun_ = false;
  runCounter_->hide();
  // The count stays in the output pane: a Run that tested no Break At condition ends in
  // Stop's reset, which starts it from zero.
  appendOutput(QStringLiteral("\r\nFast Run: %1\r\n").arg(runCounter_->countText()));
  updateData(false);
}

}  // namespace tavrin
