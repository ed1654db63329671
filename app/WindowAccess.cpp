#include "app/WindowAccess.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

#include <array>

#include "app/ControlIds.h"
#include "app/FocusMark.h"
#include "app/ListingPane.h"
#include "app/UpDownControl.h"

namespace tavrin {

namespace {

struct ControlName {
  ControlId id;
  const char* name;
};

constexpr std::array kNames = {
    ControlName{kSourceEditor, "Assembly program"},
    ControlName{kCpuBox, "CPU model"},
    ControlName{kBoardBox, "Board"},
    ControlName{kTerminalPane, "Terminal"},
    ControlName{kPortsPane, "Ports"},
    ControlName{kTabStrip, "Views"},
    ControlName{kViewScrollBar, "View scroll bar"},
    ControlName{kAddressLabel, "Address"},
    ControlName{kOutputPane, "Output"},
    ControlName{kBreakAtBox, "Break condition"},
    ControlName{kBreakValue, "Break value"},
    ControlName{kBreakUpDown, "Break value up and down"},
    ControlName{kRunSpeedBox, "Run speed"},
    ControlName{kStepButton, "Step"},
    ControlName{kRunButton, "Run"},
    ControlName{kStopButton, "Stop"},
    ControlName{kClearButton, "Clear"},
    ControlName{kLoadButton, "Load"},
    ControlName{kSaveButton, "Save"},
    ControlName{kPcReadout, "Program counter"},
    ControlName{kSpReadout, "Stack pointer"},
    ControlName{kXReadout, "Index register X"},
    ControlName{kYReadout, "Index register Y"},
    ControlName{kIrReadout, "Instruction register"},
    ControlName{kAReadout, "Accumulator A"},
    ControlName{kBReadout, "Accumulator B"},
    ControlName{kPlaceholder, "Reserved"},
    ControlName{kIrqButton, "IRQ request"},
    ControlName{kNmiButton, "NMI request"},
    ControlName{kHFlag, "Half carry flag"},
    ControlName{kIFlag, "Interrupt mask flag"},
    ControlName{kNFlag, "Negative flag"},
    ControlName{kZFlag, "Zero flag"},
    ControlName{kVFlag, "Overflow flag"},
    ControlName{kCFlag, "Carry flag"},
    ControlName{kHexButton, "Hexadecimal base"},
    ControlName{kDecButton, "Decimal base"},
    ControlName{kBinButton, "Binary base"},
    ControlName{kKey0, "Digit 0"},
    ControlName{kKey1, "Digit 1"},
    ControlName{kKey2, "Digit 2"},
    ControlName{kKey3, "Digit 3"},
    ControlName{kKey4, "Digit 4"},
    ControlName{kKey5, "Digit 5"},
    ControlName{kKey6, "Digit 6"},
    ControlName{kKey7, "Digit 7"},
    ControlName{kKey8, "Digit 8"},
    ControlName{kKey9, "Digit 9"},
    ControlName{kKeyA, "Hexadecimal digit A"},
    ControlName{kKeyB, "Hexadecimal digit B"},
    ControlName{kKeyC, "Hexadecimal digit C"},
    ControlName{kKeyD, "Hexadecimal digit D"},
    ControlName{kKeyE, "Hexadecimal digit E"},
    ControlName{kKeyF, "Hexadecimal digit F"},
};

// A drop-down list as a screen reader should meet it: its accessible name says what it
// chooses ("CPU model"), its value is the entry chosen. (Qt's own interface on this
// platform names a list by its entry and leaves its purpose to a label beside it, which
// these lists have not.) The list of entries is its child; its actions open and close it.
class NamedComboAccessible : public QAccessibleWidget {
 public:
  explicit NamedComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  [[nodiscard]] QComboBox* box() const { return static_cast<QComboBox*>(object()); }

  QString text(QAccessible::Text t) const override {
    // Unnamed, a list is named by its entry, as Qt's own interface names it.
    if (t == QAccessible::Value || (t == QAccessible::Name && box()->accessibleName().isEmpty())) {
      return box()->currentText();
    }
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->object() == box()->view() ? 0 : -1;
  }
  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      if (box()->view()->isVisible()) box()->hidePopup();
      else box()->showPopup();
    }
  }
};

QAccessibleInterface* namedComboInterface(const QString& className, QObject* object) {
  if (className != QLatin1String("QComboBox")) return nullptr;
  auto* box = qobject_cast<QComboBox*>(object);
  if (box == nullptr || box->isEditable()) return nullptr;
  return new NamedComboAccessible(box);
}

}  // namespace

WindowAccess::WindowAccess(QWidget* window) : QObject(window), window_(window), focusMark_(new FocusMark(window)) {
  nameControls();
}

void WindowAccess::installInterfaces() {
  static const bool installed = (QAccessible::installFactory(namedComboInterface), true);
  (void)installed;
}

void WindowAccess::nameControls() {
  for (const ControlName& entry : kNames) {
    if (auto* control = window_->findChild<QWidget*>(controlName(entry.id))) {
      control->setAccessibleName(QString::fromLatin1(entry.name));
    }
  }
  // The one view pane shows the tab chosen, and is named after it.
  auto* tabs = window_->findChild<QTabWidget*>(controlName(kTabStrip));
  auto* pane = window_->findChild<QWidget*>(controlName(kViewPane));
  if (tabs != nullptr && pane != nullptr) {
    tabs->tabBar()->setAccessibleName(QStringLiteral("View tabs"));
    auto follow = [tabs, pane](int tab) {
      pane->setAccessibleName(QStringLiteral("%1 view").arg(tabs->tabText(tab).remove(u'&')));
    };
    connect(tabs, &QTabWidget::currentChanged, pane, follow);
    follow(tabs->currentIndex());
  }
  if (auto* listing = window_->findChild<ListingPane*>()) {
    for (auto* text : listing->findChildren<QPlainTextEdit*>()) text->setAccessibleName(QStringLiteral("Listing"));
  }
  if (auto* upDown = window_->findChild<UpDownControl*>(controlName(kBreakUpDown))) {
    upDown->upButton()->setAccessibleName(QStringLiteral("Increase break value"));
    upDown->downButton()->setAccessibleName(QStringLiteral("Decrease break value"));
  }
  // The area that scrolls the whole window's contents (on a small screen) is no stop of
  // the Tab order: the keys go to the controls inside, which it scrolls into view.
  for (auto* area : window_->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly)) {
    area->setAccessibleName(QStringLiteral("Window contents"));
    area->setFocusPolicy(Qt::NoFocus);
  }
  // Buttons that show only a picture (the debugger's strip) are named after their command.
  for (auto* button : window_->findChildren<QAbstractButton*>()) {
    if (button->text().isEmpty() && button->accessibleName().isEmpty() && !button->objectName().isEmpty()) {
      button->setAccessibleName(button->objectName());
    }
  }
}

}  // namespace tavrin
