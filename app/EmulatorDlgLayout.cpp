// The window's controls and the layouts that place them. At the default size every
// control of the layout table is at its table place, give or take the few pixels of the
// splitters' handles; when the window grows, the editor takes the width, the editor, the
// tab pane and the output pane the height, and the right-hand column of readouts and
// keypad keeps its size.
//
//   +- source splitter ------------------------+  +- right column ---+
//   | editor column      |  tab strip          |  | Board box        |
//   |  label, CPU box    |   Memory Display .. |  | register panel   |
//   |  source editor     |   view pane, bar    |  | status flags     |
//   +- output splitter ------------------------+  | base converter   |
//   | output pane                 | Break At   |  |                  |
//   +------------------------------------------+  |                  |
//   cycles            Step Back, Over, Out, To   |                  |
//     Clear Load Save             Step Run Stop   +------------------+
//
// The command row is a row of its own, so that another strip of buttons can go above or
// below it; the tab strip has room for a fourth tab beside the address label.

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>

#include <algorithm>

#include "app/BoardBox.h"
#include "app/BoardViews.h"
#include "app/ControlIds.h"
#include "app/CpuModelBox.h"
#include "app/DebugStrip.h"
#include "app/EmulatorDlg.h"
#include "app/ListingPane.h"
#include "app/Readout.h"
#include "app/RunSpeed.h"
#include "app/SyntaxBox.h"
#include "app/TabStrip.h"
#include "app/TableLayout.h"
#include "app/UpDownControl.h"
#include "app/ViewPane.h"
#include "app/Zoom.h"
#include "controls/BreakpointStrip.h"
#include "controls/ConvertEdit.h"
#include "controls/HoverButton.h"
#include "controls/LineNumberEdit.h"
#include "debugger/Debugger.h"

namespace tavrin {

namespace {

// The layout table, in dialog units: the window and the places that the layouts below
// start from.
constexpr QSize kWindowUnits(482, 251);
constexpr QRect kEditorUnits(5, 20, 160, 166);
constexpr QRect kTabStripUnits(165, 5, 235, 185);
constexpr QRect kViewPaneUnits(170, 20, 220, 165);
constexpr QRect kViewScrollUnits(390, 19, 10, 165);
constexpr QRect kOutputUnits(5, 190, 310, 30);
constexpr QRect kRegisterFrameUnits(405, 15, 70, 85);
constexpr QRect kFlagFrameUnits(405, 105, 70, 40);
constexpr QRect kConverterFrameUnits(405, 150, 70, 95);
constexpr QRect kBreakFrameUnits(315, 190, 85, 30);
constexpr QRect kClearUnits(5, 229, 45, 15);
constexpr QRect kStepUnits(190, 230, 55, 15);
constexpr QRect kStopUnits(320, 230, 55, 15);
constexpr int kCommandGapUnits = 5;   // between Clear, Load and Save
constexpr int kRunGapUnits = 10;      // between Step, Run and Stop

// Settings keys.
const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kSourceSplitKey = QStringLiteral("window/sourceSplit");
const QString kOutputSplitKey = QStringLiteral("window/outputSplit");

void name(QWidget* widget, int id) { widget->setObjectName(QString::number(id)); }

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

QFrame* etchedFrame(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);  // etched
  return frame;
}

}  // namespace

QSize EmulatorDlg::defaultSize() const {
  return units_.toPixels(0, 0, kWindowUnits.width(), kWindowUnits.height()).size();
}

QLabel* EmulatorDlg::makeLabel(QWidget* parent, const QString& text, Qt::Alignment alignment,
                               bool enabled) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignment | Qt::AlignVCenter);
  label->setEnabled(enabled);
  return label;
}

Readout* EmulatorDlg::makeReadout(QWidget* parent, int id, const QString& text, int lineWidth) {
  auto* readout = new Readout(text, parent);
  name(readout, id);
  readout->setLineWidth(lineWidth);
  return readout;
}

HoverButton* EmulatorDlg::makeHoverButton(QWidget* parent, int id, const QString& text) {
  auto* button = new HoverButton(text, parent);
  name(button, id);
  button->setAutoDefault(false);
  return button;
}

void EmulatorDlg::buildControls() {
  auto* left = new QVBoxLayout;
  left->setSpacing(0);
  outputSplitter_ = new QSplitter(Qt::Vertical, this);
  sourceSplitter_ = new QSplitter(Qt::Horizontal, outputSplitter_);
  buildEditorColumn(sourceSplitter_);
  buildViewTabs(sourceSplitter_);
  buildOutputRow(outputSplitter_);
  left->addWidget(outputSplitter_, 1);
  // The debugger's strip fills the room between the output row and the command row.
  debugStrip_ = new DebugStrip(units_.y(kClearUnits.y()) - units_.y(kOutputUnits.y() + kOutputUnits.height()), this);
  left->addWidget(debugStrip_);
  left->addLayout(buildCommandRow());

  auto* right = new QVBoxLayout;
  right->setSpacing(0);
  // The Board box above the registers, in the room beside the tabs.
  auto* boardBox = new BoardBox(this);
  name(boardBox, kBoardBox);
  const int boardRoom = units_.y(kRegisterFrameUnits.y()) - units_.y(kTabStripUnits.y());
  boardBox->setFixedSize(units_.toPixels(kRegisterFrameUnits).width(),
                         std::min(boardBox->sizeHint().height(), boardRoom - units_.y(1)));
  right->addWidget(boardBox);
  right->addSpacing(boardRoom - boardBox->height());
  right->addWidget(buildRegisterPanel());
  right->addSpacing(units_.y(kFlagFrameUnits.y()) - units_.y(kRegisterFrameUnits.bottom() + 1));
  right->addWidget(buildFlags());
  right->addSpacing(units_.y(kConverterFrameUnits.y()) - units_.y(kFlagFrameUnits.bottom() + 1));
  right->addWidget(buildConverter());
  right->addStretch();

  auto* root = new QHBoxLayout(WindowZoom::makeScrollingContent(*this));
  const QRect all = units_.toPixels(0, 0, kWindowUnits.width(), kWindowUnits.height());
  const QRect converter = units_.toPixels(kConverterFrameUnits);
  root->setContentsMargins(units_.x(kEditorUnits.x()), units_.y(kTabStripUnits.y()),
                           all.right() - converter.right(), all.bottom() - converter.bottom());
  root->setSpacing(units_.x(kRegisterFrameUnits.x()) - units_.x(kTabStripUnits.right() + 1));
  root->addLayout(left, 1);
  root->addLayout(right, 0);

  divideSplitters();
  buildBoard(boardBox);
}

void EmulatorDlg::buildEditorColumn(QSplitter* splitter) {
  auto* column = new QWidget(splitter);
  auto* box = new QVBoxLayout(column);
  box->setSpacing(0);

  // The editor first: the keyboard's focus goes from it to the CPU box and on.
  editor_ = new LineNumberEdit(column);
  name(editor_, kSourceEditor);
  editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  breakpoints_ = new BreakpointStrip(editor_);
  editor_->setLeadingStrip(breakpoints_);

  auto* head = new QHBoxLayout;
  head->setSpacing(0);
  QLabel* caption = makeLabel(column, QStringLiteral("Assembly Program"));
  // The caption as wide as its text; the syntax box takes the rest of the room before
  // the CPU box.
  caption->setFixedSize(caption->fontMetrics().horizontalAdvance(caption->text()) + units_.x(2) - units_.x(0),
                        units_.y(12));
  head->addWidget(caption);
  // The syntax box between the caption and the CPU box, in the caption's spare room.
  syntaxBox_ = new SyntaxBox(column);
  name(syntaxBox_, kSyntaxBox);
  cpuBox_ = new CpuModelBox(column);
  name(cpuBox_, kCpuBox);
  // The style's own height, but never taller than the 12 units the table leaves it.
  cpuBox_->setFixedSize(units_.toPixels(110, 5, 50, 12).width(),
                        std::min(cpuBox_->sizeHint().height(), units_.y(12)));
  syntaxBox_->setFixedSize(units_.x(108) - units_.x(5) - caption->width(), cpuBox_->height());
  head->addWidget(syntaxBox_, 0, Qt::AlignTop);
  head->addSpacing(units_.x(110) - units_.x(108));
  head->addWidget(cpuBox_, 0, Qt::AlignTop);
  head->addStretch();
  head->addSpacerItem(new QSpacerItem(0, units_.y(17) - units_.y(5), QSizePolicy::Fixed, QSizePolicy::Fixed));
  box->addLayout(head);
  box->addSpacing(units_.y(kEditorUnits.y()) - units_.y(17));

  box->addWidget(editor_, 1);
  // Below the editor the column ends where the tab strip does.
  const int editorBottom = units_.y(kEditorUnits.y() + kEditorUnits.height());
  const int stripBottom = units_.y(kTabStripUnits.y() + kTabStripUnits.height()) - outputHandle();
  box->setContentsMargins(0, 0, 0, std::max(stripBottom - editorBottom, 0));
}

void EmulatorDlg::buildViewTabs(QSplitter* splitter) {
  auto* strip = new TabStrip(splitter);
  tabs_ = strip;
  name(tabs_, kTabStrip);
  for (const char* caption : {"Memory", "Display", "Reference"}) {
    auto* page = new QWidget(tabs_);
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    tabs_->addTab(page, QString::fromLatin1(caption));
  }
  listing_ = new ListingPane(tabs_);
  tabs_->addTab(listing_, QStringLiteral("Listing"));

  addressLabel_ = makeReadout(tabs_, kAddressLabel, QStringLiteral("ADDRESS: 0000"), 0);
  addressLabel_->setFrameStyle(QFrame::NoFrame);
  addressLabel_->setAlignment(Qt::AlignLeft);
  addressLabel_->setOnWindow(true);
  addressLabel_->setEnabled(false);
  addressLabel_->setFixedSize(units_.toPixels(345, 5, 55, 10).size());
  strip->setCornerLabel(addressLabel_);

  // The pane and its scroll bar, shown on the page of the tab that shows a view.
  viewArea_ = new QWidget(tabs_->widget(kMemoryTab));
  auto* row = new QHBoxLayout(viewArea_);
  row->setSpacing(0);
  pane_ = new ViewPane(viewArea_);
  name(pane_, kViewPane);
  row->addWidget(pane_, 1);
  viewScroll_ = new QScrollBar(Qt::Vertical, viewArea_);
  name(viewScroll_, kViewScrollBar);
  viewScroll_->setFixedWidth(units_.toPixels(kViewScrollUnits).width());
  row->addWidget(viewScroll_);
  tabs_->widget(kMemoryTab)->layout()->addWidget(viewArea_);

  // At the default size the pane lies where the table puts it: the room around it is
  // what the style leaves between a page and the table's place of the pane.
  const QRect stripRect(QPoint(units_.x(kTabStripUnits.x()) + sourceHandle() - sourceHandle() / 2,
                               units_.y(kTabStripUnits.y())),
                        QPoint(units_.x(kTabStripUnits.right() + 1) - 1,
                               units_.y(kTabStripUnits.bottom() + 1) - 1 - outputHandle()));
  const QRect page = strip->pageRectAt(stripRect.size()).translated(stripRect.topLeft());
  const QRect pane = units_.toPixels(kViewPaneUnits);
  const QRect bar = units_.toPixels(kViewScrollUnits);
  row->setContentsMargins(std::max(pane.left() - page.left(), 0), std::max(pane.top() - page.top(), 0),
                          std::max(page.right() - bar.right(), 0),
                          std::max(page.bottom() - pane.bottom(), 0));
  // The listing lies where the pane does.
  listing_->layout()->setContentsMargins(row->contentsMargins());
}

void EmulatorDlg::buildOutputRow(QSplitter* splitter) {
  auto* rowWidget = new QWidget(splitter);
  auto* row = new QHBoxLayout(rowWidget);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  output_ = new QPlainTextEdit(rowWidget);
  name(output_, kOutputPane);
  output_->setReadOnly(true);
  output_->setUndoRedoEnabled(false);
  output_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  output_->setMinimumHeight(units_.toPixels(kOutputUnits).height());
  row->addWidget(output_, 1);

  QFrame* frame = etchedFrame(rowWidget);
  breakBox_ = new QComboBox(frame);
  name(breakBox_, kBreakAtBox);
  for (std::string_view entry : kBreakConditionNames) {
    breakBox_->addItem(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())));
  }
  QLabel* caption = makeLabel(frame, QStringLiteral("Break At:"), Qt::AlignLeft, false);
  breakValue_ = new ConvertEdit(frame);
  name(breakValue_, kBreakValue);
  breakValue_->setAlignment(Qt::AlignRight);
  upDown_ = new UpDownControl(breakValue_, frame);
  name(upDown_, kBreakUpDown);
  // The up-down control sits at the right edge of its buddy, which gives up that room.
  layOutFromTable(*frame, kBreakFrameUnits,
                  {{breakBox_, {320, 192, 75, 12}},
                   {caption, {320, 205, 38, 12}},
                   {breakValue_, {360, 205, 26, 12}},
                   {upDown_, {386, 205, 9, 12}}},
                  units_);
  // The drop-down list keeps the style's height, at most the table's.
  breakBox_->setFixedHeight(std::min(breakBox_->sizeHint().height(), units_.y(12)));
  row->addWidget(frame, 0, Qt::AlignTop);
}

QBoxLayout* EmulatorDlg::buildCommandRow() {
  auto* row = new QHBoxLayout;
  row->setSpacing(0);
  const QSize command = units_.toPixels(kClearUnits).size();
  const QSize run = units_.toPixels(kStepUnits).size();
  // Step, Run and Stop come first in the keyboard's focus order, as they always have,
  // after the Run speed on their left.
  speedBox_ = new RunSpeedBox(this);
  name(speedBox_, kRunSpeedBox);
  stepButton_ = makeHoverButton(this, kStepButton, QStringLiteral("Step"));
  runButton_ = makeHoverButton(this, kRunButton, QStringLiteral("Run"));
  stopButton_ = makeHoverButton(this, kStopButton, QStringLiteral("Stop"));
  clearButton_ = makeHoverButton(this, kClearButton, QStringLiteral("Clear"));
  loadButton_ = makeHoverButton(this, kLoadButton, QStringLiteral("Load"));
  saveButton_ = makeHoverButton(this, kSaveButton, QStringLiteral("Save"));
  for (HoverButton* button : {clearButton_, loadButton_, saveButton_}) {
    if (button != clearButton_) row->addSpacing(units_.x(kCommandGapUnits));
    button->setFixedSize(command);
    row->addWidget(button, 0, Qt::AlignTop);
  }
  row->addStretch();

  // Step, Run and Stop lie a unit lower than the file commands, under the tab strip.
  auto* runRow = new QHBoxLayout;
  runRow->setSpacing(0);
  runRow->setContentsMargins(0, units_.y(kStepUnits.y()) - units_.y(kClearUnits.y()), 0, 0);
  // The speed takes the room between Save and Step, a unit from each.
  const int saveRight = kClearUnits.x() + 3 * kClearUnits.width() + 2 * kCommandGapUnits;
  // The units' pixels, rounded one by one, leave a pixel less than their difference says.
  const int speedRoom = units_.x(kStepUnits.x() - 1) - units_.x(saveRight + 1) - 1;
  speedBox_->setFixedSize(std::min(speedBox_->sizeHint().width(), speedRoom),
                          std::min(speedBox_->sizeHint().height(), run.height()));
  runRow->addWidget(speedBox_, 0, Qt::AlignVCenter);
  runRow->addSpacing(units_.x(1));
  for (HoverButton* button : {stepButton_, runButton_, stopButton_}) {
    if (button != stepButton_) runRow->addSpacing(units_.x(kRunGapUnits));
    button->setFixedSize(run);
    runRow->addWidget(button, 0, Qt::AlignTop);
  }
  row->addLayout(runRow);
  row->addSpacing(units_.x(kTabStripUnits.right() + 1) - units_.x(kStopUnits.right() + 1));
  return row;
}

QWidget* EmulatorDlg::buildRegisterPanel() {
  QFrame* frame = etchedFrame(this);
  Readout* pc = makeReadout(frame, kPcReadout, QStringLiteral("0000"));
  Readout* sp = makeReadout(frame, kSpReadout, QStringLiteral("0000"));
  Readout* x = makeReadout(frame, kXReadout, QStringLiteral("0000"));
  yReadout_ = makeReadout(frame, kYReadout, QStringLiteral("0000"));
  Readout* ir = makeReadout(frame, kIrReadout, QStringLiteral("0000"));
  ir->setEnabled(false);
  Readout* a = makeReadout(frame, kAReadout, QStringLiteral("0000"), 2);  // client edge
  Readout* b = makeReadout(frame, kBReadout, QStringLiteral("0000"));
  QLabel* placeholder = makeLabel(frame, QStringLiteral("????"), Qt::AlignLeft, false);
  name(placeholder, kPlaceholder);

  irqButton_ = new QPushButton(QStringLiteral("I"), frame);
  nmiButton_ = new QPushButton(QStringLiteral("NI"), frame);
  name(irqButton_, kIrqButton);
  name(nmiButton_, kNmiButton);
  for (QPushButton* button : {irqButton_, nmiButton_}) {
    button->setAutoDefault(false);
    // The caption needs all of the small button.
    button->setStyleSheet(QStringLiteral("padding: 0px;"));
  }

  layOutFromTable(*frame, kRegisterFrameUnits,
                  {{makeLabel(frame, QStringLiteral("PC")), {408, 25, 11, 10}},
                   {pc, {420, 25, 20, 10}},
                   {makeLabel(frame, QStringLiteral("SP")), {441, 25, 9, 10}},
                   {sp, {450, 25, 21, 10}},
                   {makeLabel(frame, QStringLiteral("X")), {410, 40, 9, 10}},
                   {x, {420, 40, 21, 10}},
                   {makeLabel(frame, QStringLiteral("Y")), {442, 40, 7, 10}},
                   {yReadout_, {449, 40, 21, 10}},
                   {makeLabel(frame, QStringLiteral("IR"), Qt::AlignLeft, false), {408, 55, 11, 10}},
                   {ir, {420, 55, 21, 10}},
                   {irqButton_, {445, 55, 10, 10}},
                   {nmiButton_, {460, 55, 10, 10}},
                   {makeLabel(frame, QStringLiteral("ACCUMULATOR")), {408, 68, 46, 10}},
                   {placeholder, {455, 68, 20, 10}},
                   {makeLabel(frame, QStringLiteral(" A")), {409, 80, 10, 11}},
                   {a, {420, 80, 20, 11}},
                   {makeLabel(frame, QStringLiteral("B")), {443, 80, 6, 11}},
                   {b, {450, 80, 19, 11}}},
                  units_);

  readouts_[0] = {pc, &RegisterTexts::PC};
  readouts_[1] = {sp, &RegisterTexts::SP};
  readouts_[2] = {x, &RegisterTexts::X};
  readouts_[3] = {yReadout_, &RegisterTexts::Y};
  readouts_[4] = {a, &RegisterTexts::A};
  readouts_[5] = {b, &RegisterTexts::B};
  readouts_[6] = {ir, &RegisterTexts::IR};
  return frame;
}

QWidget* EmulatorDlg::buildFlags() {
  QFrame* frame = etchedFrame(this);
  std::vector<TablePlace> places = {
      {makeLabel(frame, QStringLiteral("Status Flags")), {408, 107, 60, 10}}};
  constexpr std::array<const char*, 6> kFlagNames = {"H", "I", "N", "Z", "V", "C"};
  constexpr std::array kFlagTexts = {&RegisterTexts::H, &RegisterTexts::I, &RegisterTexts::N,
                                     &RegisterTexts::Z, &RegisterTexts::V, &RegisterTexts::C};
  for (std::size_t i = 0; i < kFlagNames.size(); ++i) {
    const int left = 410 + 10 * static_cast<int>(i);
    Readout* flag = makeReadout(frame, kHFlag + static_cast<int>(i), QStringLiteral("0"));
    readouts_[7 + i] = {flag, kFlagTexts[i]};
    places.push_back({flag, {left, 120, 8, 10}});
    places.push_back({makeLabel(frame, QString::fromLatin1(kFlagNames[i]), Qt::AlignHCenter),
                      {left, 131, 8, 10}});
  }
  layOutFromTable(*frame, kFlagFrameUnits, places, units_);
  return frame;
}

QWidget* EmulatorDlg::buildConverter() {
  QFrame* frame = etchedFrame(this);
  std::vector<TablePlace> places = {
      {makeLabel(frame, QStringLiteral("Base Converter")), {408, 152, 62, 10}}};
  for (std::size_t row = 0; row < kKeypadGrid.size(); ++row) {
    for (std::size_t column = 0; column < kKeypadGrid[row].size(); ++column) {
      const KeypadKey key = kKeypadGrid[row][column];
      HoverButton* button = makeHoverButton(frame, key.id, QString(QLatin1Char(key.caption)));
      const int value = key.caption <= '9' ? key.caption - '0' : key.caption - 'A' + 10;
      keypad_[static_cast<std::size_t>(value)] = button;
      places.push_back({button, {kKeypadColumns[column], kKeypadRows[row], 15, 15}});
    }
  }
  hexButton_ = makeHoverButton(frame, kHexButton, QStringLiteral("Hex"));
  decButton_ = makeHoverButton(frame, kDecButton, QStringLiteral("Dec"));
  binButton_ = makeHoverButton(frame, kBinButton, QStringLiteral("Bin"));
  places.push_back({hexButton_, {410, 225, 20, 14}});
  places.push_back({decButton_, {430, 225, 20, 14}});
  places.push_back({binButton_, {450, 225, 20, 14}});
  layOutFromTable(*frame, kConverterFrameUnits, places, units_);
  return frame;
}

// --- splitters and the remembered size --------------------------------------------------

int EmulatorDlg::sourceHandle() const { return units_.x(2); }
int EmulatorDlg::outputHandle() const { return units_.y(2); }

void EmulatorDlg::divideSplitters() {
  // The editor gives half the handle between it and the tab strip, the strip the other
  // half; the output pane keeps its height and the strip gives up the handle above it.
  sourceSplitter_->setHandleWidth(sourceHandle());
  sourceSplitter_->setChildrenCollapsible(false);
  const int editorColumn = units_.x(kTabStripUnits.x()) - units_.x(kEditorUnits.x());
  const int strip = units_.x(kTabStripUnits.right() + 1) - units_.x(kTabStripUnits.x());
  sourceSplitter_->setSizes({editorColumn - sourceHandle() / 2,
                             strip - (sourceHandle() - sourceHandle() / 2)});
  // A wider window widens the editor: the tab pane's lines have a set width, and it grows
  // in height only (the user may still drag it wider).
  sourceSplitter_->setStretchFactor(0, 1);
  sourceSplitter_->setStretchFactor(1, 0);

  outputSplitter_->setHandleWidth(outputHandle());
  outputSplitter_->setChildrenCollapsible(false);
  const int top = units_.y(kTabStripUnits.bottom() + 1) - units_.y(kTabStripUnits.y());
  outputSplitter_->setSizes({top - outputHandle(), units_.toPixels(kOutputUnits).height()});
  // A taller window shares its height between the two in proportion to their heights.
  outputSplitter_->setStretchFactor(0, 1);
  outputSplitter_->setStretchFactor(1, 1);
}

void EmulatorDlg::saveSettings(QSettings& settings) const {
  zoom_->save(settings);
  settings.setValue(kGeometryKey, saveGeometry());
  settings.setValue(kSourceSplitKey, sourceSplitter_->saveState());
  settings.setValue(kOutputSplitKey, outputSplitter_->saveState());
  speedBox_->save(settings);
  syntaxBox_->save(settings);
  boards_->save(settings);
}

void EmulatorDlg::restoreSettings(const QSettings& settings) {
  // Whatever a settings file holds, the window comes up on a screen at least as large as
  // its layout needs: restoreGeometry checks the screen, the layout the least size.
  zoom_->restore(settings);
  restoreGeometry(settings.value(kGeometryKey).toByteArray());
  sourceSplitter_->restoreState(settings.value(kSourceSplitKey).toByteArray());
  outputSplitter_->restoreState(settings.value(kOutputSplitKey).toByteArray());
  speedBox_->restore(settings);
  syntaxBox_->restore(settings);
  boards_->restore(settings);
}

}  // namespace tavrin
