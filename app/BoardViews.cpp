#include "app/BoardViews.h"

#include <QComboBox>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>

#include "app/BoardBox.h"
#include "app/PortsPane.h"
#include "app/TerminalPane.h"
#include "board/BoardFile.h"
#include "workbench/Workbench.h"

namespace tavrin {

namespace {

QWidget* page(QTabWidget* tabs, QWidget* content, QMargins margins) {
  auto* widget = new QWidget(tabs);
  auto* box = new QVBoxLayout(widget);
  box->setContentsMargins(margins);
  box->addWidget(content);
  return widget;
}

}  // namespace

BoardViews::BoardViews(Workbench& workbench, BoardBox* box, QComboBox* cpuBox, QTabWidget* tabs, int displayTab,
                       QMargins pageMargins, Window window, QObject* parent)
    : QObject(parent),
      workbench_(workbench),
      box_(box),
      cpuBox_(cpuBox),
      tabs_(tabs),
      displayTab_(displayTab),
      window_(std::move(window)),
      terminal_(new TerminalPane(tabs)),
      ports_(new PortsPane(tabs)),
      current_(BoardBox::kTeaching) {
  tabs_->insertTab(kTerminalTab, page(tabs_, terminal_, pageMargins), QStringLiteral("Terminal"));
  tabs_->insertTab(kPortsTab, page(tabs_, ports_, pageMargins), QStringLiteral("Ports"));
  terminal_->setTyping([this] { return workbench_.running(); },
                       [this](std::string_view bytes) { workbench_.typeSerial(bytes); });
  ports_->setSwitchHandler([this](std::size_t port, std::uint8_t switches, std::uint8_t control) {
    workbench_.setPortInputs(port, switches, control);
    ports_->show(workbench_.ports());
  });
  connect(box_, &QComboBox::activated, this, &BoardViews::chosenInBox);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    if (tab == kTerminalTab) terminal_->setFocus();
    refresh();
  });
  box_->setChoice(current_);
  showTabsOfBoard();
}

void BoardViews::chosenInBox(int index) {
  QString value = box_->itemData(index).toString();
  if (box_->isOtherFileEntry(index)) value = window_.askBoardFile ? window_.askBoardFile() : QString();
  if (!value.isEmpty()) value = BoardBox::normalised(value);
  if (value.isEmpty() || value == current_) {
    box_->setChoice(current_);
    return;
  }
  if (choose(value)) box_->rememberFor(window_.programPath ? window_.programPath() : QString(), current_);
}

bool BoardViews::choose(const QString& given) {
  const QString value = BoardBox::normalised(given);
  if (window_.endRun) window_.endRun();
  std::string error;
  const std::optional<Board> found = findBoard(value.toStdString(), error);
  if (!found || !workbench_.setBoard(*found, error)) {
    if (window_.say) window_.say(QStringLiteral("Board %1 not chosen: %2").arg(value, QString::fromStdString(error)));
    box_->setChoice(current_);
    return false;
  }
  current_ = value;
  box_->setChoice(value, QString::fromStdString(found->name));
  // A board that names its chip fixes the model; the teaching board takes any.
  cpuBox_->setEnabled(found->anyCpu);
  cpuBox_->setToolTip(found->anyCpu ? QString()
                                    : QStringLiteral("The board %1 has its own CPU").arg(QString::fromStdString(found->name)));
  showTabsOfBoard();
  if (window_.afterChange) window_.afterChange();
  refresh();
  return true;
}

void BoardViews::showTabsOfBoard() {
  const bool console = workbench_.devices().console() != nullptr;
  const bool ports = !workbench_.ports().empty();
  const bool screen = workbench_.board().teachingScreen;
  // A tab about to go away gives the place to the Memory tab first.
  const int shown = tabs_->currentIndex();
  if ((shown == kTerminalTab && !console) || (shown == kPortsTab && !ports) || (shown == displayTab_ && !screen)) {
    tabs_->setCurrentIndex(0);
  }
  tabs_->setTabVisible(kTerminalTab, console);
  tabs_->setTabVisible(kPortsTab, ports);
  tabs_->setTabVisible(displayTab_, screen);
}

void BoardViews::programLoaded(const QString& path) {
  const QString kept = box_->recallFor(path);
  if (kept.isEmpty()) {
    box_->rememberFor(path, current_);
  } else if (kept != current_) {
    choose(kept);
  }
}

void BoardViews::programSaved(const QString& path) { box_->rememberFor(path, current_); }

void BoardViews::refresh() {
  if (tabs_->isTabVisible(kTerminalTab)) terminal_->show(workbench_.serialSent());
  if (tabs_->isTabVisible(kPortsTab) && tabs_->currentIndex() == kPortsTab) ports_->show(workbench_.ports());
}

void BoardViews::save(QSettings& settings) const { box_->save(settings); }
void BoardViews::restore(const QSettings& settings) { box_->restore(settings); }

}  // namespace tavrin
