#include "app/BoardViews.h"

#include <QComboBox>
#include <QSettings>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>

#include "app/BoardBox.h"
#include "app/PortsPane.h"
#include "app/TerminalPane.h"
#include "board/BoardRegistry.h"
#include "workbench/Workbench.h"

namespace tavrin {

namespace {

QWidget* page(QWidget* content, QMargins margins) {
  auto* widget = new QWidget;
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
      terminal_(new TerminalPane),
      ports_(new PortsPane),
      terminalPage_(page(terminal_, pageMargins)),
      portsPage_(page(ports_, pageMargins)),
      current_(BoardBox::kTeaching) {
  terminal_->setTyping([this] { return workbench_.running(); },
                       [this](std::string_view bytes) { workbench_.typeSerial(bytes); });
  ports_->setSwitchHandler([this](std::size_t port, std::uint8_t switches, std::uint8_t control) {
    workbench_.setPortInputs(port, switches, control);
    ports_->show(workbench_.ports());
  });
  connect(box_, &QComboBox::activated, this, &BoardViews::chosenInBox);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    if (tab >= 0 && tab == terminalTab()) terminal_->setFocus();
    refresh();
  });
  box_->setChoice(current_);
  showTabsOfBoard();
}

BoardViews::~BoardViews() {
  // A page off the strip has no parent to delete it.
  for (QWidget* page : {terminalPage_.data(), portsPage_.data()}) {
    if (page != nullptr && page->parent() == nullptr) delete page;
  }
}

int BoardViews::terminalTab() const { return tabs_->indexOf(terminalPage_); }
int BoardViews::portsTab() const { return tabs_->indexOf(portsPage_); }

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
  const std::optional<Board> found = board::findBoard(value.toStdString(), error);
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
  if (window_.say && !found->description.empty()) {
    window_.say(QStringLiteral("Board %1: %2").arg(QString::fromStdString(found->name),
                                                   QString::fromStdString(found->description)));
  }
  refresh();
  return true;
}

void BoardViews::showTabsOfBoard() {
  const bool console = workbench_.devices().console() != nullptr;
  const bool ports = !workbench_.ports().empty();
  const bool screen = workbench_.board().teachingScreen;
  // A tab about to go away gives the place to the Memory tab first.
  const int shown = tabs_->currentIndex();
  if ((shown == terminalTab() && !console) || (shown == portsTab() && !ports) || (shown == displayTab_ && !screen)) {
    tabs_->setCurrentIndex(0);
  }
  showTab(terminalPage_, QStringLiteral("Terminal"), console);
  showTab(portsPage_, QStringLiteral("Ports"), ports);
  tabs_->setTabVisible(displayTab_, screen);
}

void BoardViews::showTab(QWidget* page, const QString& caption, bool shown) {
  // The board's tabs come after the others, the Terminal first; a page off the strip has
  // no parent, so that it is no control of the window.
  const int index = tabs_->indexOf(page);
  if (shown && index < 0) {
    tabs_->addTab(page, caption);
  } else if (!shown && index >= 0) {
    tabs_->removeTab(index);
    page->setParent(nullptr);
  }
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
  if (terminalTab() >= 0) terminal_->show(workbench_.serialSent());
  if (portsTab() >= 0 && tabs_->currentIndex() == portsTab()) ports_->show(workbench_.ports());
}

void BoardViews::runStarted() {
  if (terminalTab() >= 0 && tabs_->currentIndex() == terminalTab()) terminal_->setFocus();
}

void BoardViews::save(QSettings& settings) const { box_->save(settings); }
void BoardViews::restore(const QSettings& settings) { box_->restore(settings); }

}  // namespace tavrin
