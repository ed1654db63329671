// The window's controls at their places. Positions are dialog units (x, y, width,
// height), converted to pixels from the dialog font; every control is a direct child of
// the window, named by its number.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

#include "app/ControlIds.h"
#include "app/EmulatorDlg.h"
#include "app/Readout.h"
#include "app/UpDownControl.h"
#include "app/ViewPane.h"
#include "controls/ConvertEdit.h"
#include "controls/HoverButton.h"
#include "controls/LineNumberEdit.h"
#include "emulator/RunController.h"

namespace tavrin {

namespace {

// The closed height of a drop-down list: the style's own, but never taller than the
// 12 units the layout leaves it.
int comboHeight(const QComboBox& box, const DialogUnits& units) {
  return std::min(box.sizeHint().height(), units.y(12));
}

void name(QWidget* widget, int id) { widget->setObjectName(QString::number(id)); }

// Tabs all as wide as the widest.
class FixedWidthTabBar : public QTabBar {
 protected:
  QSize tabSizeHint(int index) const override {
    QSize size = QTabBar::tabSizeHint(index);
    for (int i = 0; i < count(); ++i) {
      size.setWidth(std::max(size.width(), QTabBar::tabSizeHint(i).width()));
    }
    return size;
  }
};

class TabStrip : public QTabWidget {
 public:
  explicit TabStrip(QWidget* parent) : QTabWidget(parent) { setTabBar(new FixedWidthTabBar); }
};

// The keypad's captions in its grid, left to right and top to bottom, with their numbers.
struct KeypadKey {
  char caption;
  int id;
};
constexpr std::array<std::array<KeypadKey, 4>, 4> kKeypadGrid = {{
    {{{'7', kKey7}, {'8', kKey8}, {'9', kKey9}, {'F', kKeyF}}},
    {{{'4', kKey4}, {'5', kKey5}, {'6', kKey6}, {'E', kKeyE}}},
    {{{'1', kKey1}, {'2', kKey2}, {'3', kKey3}, {'D', kKeyD}}},
    {{{'0', kKey0}, {'A', kKeyA}, {'B', kKeyB}, {'C', kKeyC}}},
}};
constexpr std::array kKeypadColumns = {410, 425, 440, 455};
constexpr std::array kKeypadRows = {165, 180, 195, 210};

}  // namespace

QLabel* EmulatorDlg::addLabel(const QString& text, const QRect& units, Qt::Alignment alignment,
                              bool enabled) {
  auto* label = new QLabel(text, this);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setGeometry(units_.toPixels(units));
  label->setEnabled(enabled);
  return label;
}

Readout* EmulatorDlg::addReadout(int id, const QRect& units, const QString& text, int lineWidth) {
  auto* readout = new Readout(text, this);
  name(readout, id);
  readout->setLineWidth(lineWidth);
  // A fixed size: a new text never asks the window to lay its controls out again.
  const QRect pixels = units_.toPixels(units);
  readout->setFixedSize(pixels.size());
  readout->move(pixels.topLeft());
  return readout;
}

HoverButton* EmulatorDlg::addHoverButton(int id, const QString& text, const QRect& units) {
  auto* button = new HoverButton(text, this);
  name(button, id);
  button->setAutoDefault(false);
  button->setGeometry(units_.toPixels(units));
  return button;
}

void EmulatorDlg::addFrame(const QRect& units) {
  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);  // etched
  frame->setGeometry(units_.toPixels(units));
}

void EmulatorDlg::buildControls() {
  // The frames first, so that the controls they group lie above them.
  addFrame({405, 15, 70, 85});
  addFrame({405, 105, 70, 40});
  addFrame({405, 150, 70, 95});
  addFrame({315, 190, 85, 30});

  addLabel(QStringLiteral("Assembly Program"), {5, 5, 100, 12});
  editor_ = new LineNumberEdit(this);
  name(editor_, kSourceEditor);
  editor_->setGeometry(units_.toPixels(5, 20, 160, 166));
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  cpuBox_ = new QComboBox(this);
  name(cpuBox_, kCpuBox);
  cpuBox_->addItems({QStringLiteral("M6800"), QStringLiteral("M6811")});
  cpuBox_->setGeometry(units_.toPixels(110, 5, 50, 12));
  cpuBox_->setFixedHeight(comboHeight(*cpuBox_, units_));

  tabs_ = new TabStrip(this);
  name(tabs_, kTabStrip);
  for (const char* caption : {"Memory", "Display", "Reference"}) {
    tabs_->addTab(new QWidget(tabs_), QString::fromLatin1(caption));
  }
  tabs_->setGeometry(units_.toPixels(165, 5, 235, 185));

  pane_ = new ViewPane(this);
  name(pane_, kViewPane);
  pane_->setGeometry(units_.toPixels(170, 20, 220, 165));

  viewScroll_ = new QScrollBar(Qt::Vertical, this);
  name(viewScroll_, kViewScrollBar);
  viewScroll_->setGeometry(units_.toPixels(390, 19, 10, 165));

  addressLabel_ = addReadout(kAddressLabel, {345, 5, 55, 10}, QStringLiteral("ADDRESS: 0000"), 0);
  addressLabel_->setFrameStyle(QFrame::NoFrame);
  addressLabel_->setAlignment(Qt::AlignLeft);
  addressLabel_->setBackground(palette().color(QPalette::Window));
  addressLabel_->setEnabled(false);

  output_ = new QPlainTextEdit(this);
  name(output_, kOutputPane);
  output_->setReadOnly(true);
  output_->setUndoRedoEnabled(false);
  output_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  output_->setGeometry(units_.toPixels(5, 190, 310, 30));

  breakBox_ = new QComboBox(this);
  name(breakBox_, kBreakAtBox);
  for (std::string_view entry : kBreakConditionNames) {
    breakBox_->addItem(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())));
  }
  breakBox_->setGeometry(units_.toPixels(320, 192, 75, 12));
  breakBox_->setFixedHeight(comboHeight(*breakBox_, units_));

  addLabel(QStringLiteral("Break At:"), {320, 205, 38, 12}, Qt::AlignLeft, false);
  // The up-down control sits at the right edge of its buddy, which gives up that room.
  breakValue_ = new ConvertEdit(this);
  name(breakValue_, kBreakValue);
  breakValue_->setAlignment(Qt::AlignRight);
  breakValue_->setGeometry(units_.toPixels(360, 205, 26, 12));
  upDown_ = new UpDownControl(breakValue_, this);
  name(upDown_, kBreakUpDown);
  upDown_->setGeometry(units_.toPixels(386, 205, 9, 12));

  stepButton_ = addHoverButton(kStepButton, QStringLiteral("Step"), {190, 230, 55, 15});
  runButton_ = addHoverButton(kRunButton, QStringLiteral("Run"), {255, 230, 55, 15});
  stopButton_ = addHoverButton(kStopButton, QStringLiteral("Stop"), {320, 230, 55, 15});
  clearButton_ = addHoverButton(kClearButton, QStringLiteral("Clear"), {5, 229, 45, 15});
  loadButton_ = addHoverButton(kLoadButton, QStringLiteral("Load"), {55, 229, 45, 15});
  saveButton_ = addHoverButton(kSaveButton, QStringLiteral("Save"), {105, 229, 45, 15});

  buildRegisterPanel();
  buildConverter();
}

void EmulatorDlg::buildRegisterPanel() {
  addLabel(QStringLiteral("PC"), {408, 25, 11, 10});
  addLabel(QStringLiteral("SP"), {441, 25, 9, 10});
  addLabel(QStringLiteral("X"), {410, 40, 9, 10});
  addLabel(QStringLiteral("Y"), {442, 40, 7, 10});
  addLabel(QStringLiteral("IR"), {408, 55, 11, 10}, Qt::AlignLeft, false);
  addLabel(QStringLiteral("ACCUMULATOR"), {408, 68, 46, 10});
  addLabel(QStringLiteral(" A"), {409, 80, 10, 11});
  addLabel(QStringLiteral("B"), {443, 80, 6, 11});

  Readout* pc = addReadout(kPcReadout, {420, 25, 20, 10}, QStringLiteral("0000"));
  Readout* sp = addReadout(kSpReadout, {450, 25, 21, 10}, QStringLiteral("0000"));
  Readout* x = addReadout(kXReadout, {420, 40, 21, 10}, QStringLiteral("0000"));
  yReadout_ = addReadout(kYReadout, {449, 40, 21, 10}, QStringLiteral("0000"));
  Readout* ir = addReadout(kIrReadout, {420, 55, 21, 10}, QStringLiteral("0000"));
  ir->setEnabled(false);
  Readout* a = addReadout(kAReadout, {420, 80, 20, 11}, QStringLiteral("0000"), 2);  // client edge
  Readout* b = addReadout(kBReadout, {450, 80, 19, 11}, QStringLiteral("0000"));

  QLabel* placeholder = addLabel(QStringLiteral("????"), {455, 68, 20, 10}, Qt::AlignLeft, false);
  name(placeholder, kPlaceholder);

  irqButton_ = new QPushButton(QStringLiteral("I"), this);
  nmiButton_ = new QPushButton(QStringLiteral("NI"), this);
  name(irqButton_, kIrqButton);
  name(nmiButton_, kNmiButton);
  irqButton_->setGeometry(units_.toPixels(445, 55, 10, 10));
  nmiButton_->setGeometry(units_.toPixels(460, 55, 10, 10));
  for (QPushButton* button : {irqButton_, nmiButton_}) {
    button->setAutoDefault(false);
    // The caption needs all of the small button.
    button->setStyleSheet(QStringLiteral("padding: 0px;"));
  }

  addLabel(QStringLiteral("Status Flags"), {408, 107, 60, 10});
  constexpr std::array<const char*, 6> kFlagNames = {"H", "I", "N", "Z", "V", "C"};
  std::array<Readout*, 6> flags{};
  for (int i = 0; i < 6; ++i) {
    const int left = 410 + 10 * i;
    flags[static_cast<std::size_t>(i)] =
        addReadout(kHFlag + i, {left, 120, 8, 10}, QStringLiteral("0"));
    addLabel(QString::fromLatin1(kFlagNames[static_cast<std::size_t>(i)]), {left, 131, 8, 10},
             Qt::AlignHCenter);
  }

  readouts_ = {{{pc, &RegisterTexts::PC},
                {sp, &RegisterTexts::SP},
                {x, &RegisterTexts::X},
                {yReadout_, &RegisterTexts::Y},
                {a, &RegisterTexts::A},
                {b, &RegisterTexts::B},
                {ir, &RegisterTexts::IR},
                {flags[0], &RegisterTexts::H},
                {flags[1], &RegisterTexts::I},
                {flags[2], &RegisterTexts::N},
                {flags[3], &RegisterTexts::Z},
                {flags[4], &RegisterTexts::V},
                {flags[5], &RegisterTexts::C}}};
}

void EmulatorDlg::buildConverter() {
  addLabel(QStringLiteral("Base Converter"), {408, 152, 62, 10});
  for (std::size_t row = 0; row < kKeypadGrid.size(); ++row) {
    for (std::size_t column = 0; column < kKeypadGrid[row].size(); ++column) {
      const KeypadKey key = kKeypadGrid[row][column];
      HoverButton* button = addHoverButton(key.id, QString(QLatin1Char(key.caption)),
                                           {kKeypadColumns[column], kKeypadRows[row], 15, 15});
      const int value = key.caption <= '9' ? key.caption - '0' : key.caption - 'A' + 10;
      keypad_[static_cast<std::size_t>(value)] = button;
    }
  }
  hexButton_ = addHoverButton(kHexButton, QStringLiteral("Hex"), {410, 225, 20, 14});
  decButton_ = addHoverButton(kDecButton, QStringLiteral("Dec"), {430, 225, 20, 14});
  binButton_ = addHoverButton(kBinButton, QStringLiteral("Bin"), {450, 225, 20, 14});
}

}  // namespace tavrin
