// The window's side of boards: the Board box's views (BoardViews.h) and the device
// registers' marks, hooked to the Run, Stop, the file dialogs and the output pane.

#include <QLayout>

#include "app/BoardViews.h"
#include "app/ControlIds.h"
#include "app/EmulatorDlg.h"
#include "app/FileDialogs.h"
#include "app/ListingPane.h"
#include "app/PortsPane.h"
#include "app/RegisterMarks.h"
#include "app/TerminalPane.h"
#include "workbench/Workbench.h"

namespace tavrin {

void EmulatorDlg::buildBoard(BoardBox* box) {
  BoardViews::Window hooks{
      .endRun = [this] { endRun(); },
      // The model may be the board's now: the CPU box shows it before Stop reads it.
      .afterChange =
          [this] {
            updateData(false);
            onStop();
            onCpuChosen();
          },
      .say =
          [this](const QString& text) {
            appendOutput(QStringLiteral("\r\n%1\r\n").arg(text));
            updateData(false);
          },
      .askBoardFile =
          [this] {
            const NormalCursor pointer(this);
            return fileDialogs_->openBoardName(this);
          },
      .programPath = [this] { return filePath_; },
  };
  boards_ = new BoardViews(*workbench_, box, cpuBox_, tabs_, kDisplayTab, listing_->layout()->contentsMargins(),
                           std::move(hooks), this);
  boards_->terminal()->setObjectName(controlName(kTerminalPane));
  boards_->ports()->setObjectName(controlName(kPortsPane));
  connect(this, &EmulatorDlg::runningChanged, boards_, [this](bool running) {
    if (running) boards_->runStarted();
  });
  registerMarks_ = new RegisterMarks(pane_, [this](std::uint16_t address) { return workbench_->registerName(address); });
}

}  // namespace tavrin
