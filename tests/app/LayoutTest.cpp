// The window's layout: its size and caption, every control of the layout table at its
// place in dialog units, the labels and frames, the items of the lists, and that no
// control overlaps another or is too small for its text.

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

#include "WindowFixture.h"
#include "app/DialogUnits.h"
#include "app/UpDownControl.h"

using namespace tavrin;
using tavrin::test::Window;

namespace {

struct Placed {
  int id;
  QRect units;  // x, y, width, height in dialog units
};

// The controls whose size the layout fixes, as the layout table gives them.
const std::vector<Placed> kControls = {
    {kSourceEditor, {5, 20, 160, 166}},  {kTabStrip, {165, 5, 235, 185}},
    {kViewPane, {170, 20, 220, 165}},    {kViewScrollBar, {390, 19, 10, 165}},
    {kAddressLabel, {345, 5, 55, 10}},   {kOutputPane, {5, 190, 310, 30}},
    {kStepButton, {190, 230, 55, 15}},   {kRunButton, {255, 230, 55, 15}},
    {kStopButton, {320, 230, 55, 15}},   {kClearButton, {5, 229, 45, 15}},
    {kLoadButton, {55, 229, 45, 15}},    {kSaveButton, {105, 229, 45, 15}},
    {kIrqButton, {445, 55, 10, 10}},     {kNmiButton, {460, 55, 10, 10}},
    {kPcReadout, {420, 25, 20, 10}},     {kSpReadout, {450, 25, 21, 10}},
    {kXReadout, {420, 40, 21, 10}},      {kYReadout, {449, 40, 21, 10}},
    {kIrReadout, {420, 55, 21, 10}},     {kAReadout, {420, 80, 20, 11}},
    {kBReadout, {450, 80, 19, 11}},      {kPlaceholder, {455, 68, 20, 10}},
    {kHFlag, {410, 120, 8, 10}},         {kIFlag, {420, 120, 8, 10}},
    {kNFlag, {430, 120, 8, 10}},         {kZFlag, {440, 120, 8, 10}},
    {kVFlag, {450, 120, 8, 10}},         {kCFlag, {460, 120, 8, 10}},
    {kKey7, {410, 165, 15, 15}},         {kKey8, {425, 165, 15, 15}},
    {kKey9, {440, 165, 15, 15}},         {kKeyF, {455, 165, 15, 15}},
    {kKey4, {410, 180, 15, 15}},         {kKey5, {425, 180, 15, 15}},
    {kKey6, {440, 180, 15, 15}},         {kKeyE, {455, 180, 15, 15}},
    {kKey1, {410, 195, 15, 15}},         {kKey2, {425, 195, 15, 15}},
    {kKey3, {440, 195, 15, 15}},         {kKeyD, {455, 195, 15, 15}},
    {kKey0, {410, 210, 15, 15}},         {kKeyA, {425, 210, 15, 15}},
    {kKeyB, {440, 210, 15, 15}},         {kKeyC, {455, 210, 15, 15}},
    {kHexButton, {410, 225, 20, 14}},    {kDecButton, {430, 225, 20, 14}},
    {kBinButton, {450, 225, 20, 14}},
    // The up-down control sits at the right edge of the value edit, which gives it room.
    {kBreakValue, {360, 205, 26, 12}},   {kBreakUpDown, {386, 205, 9, 12}},
};

}  // namespace

class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void windowHasItsSizeAndCaption() {
    Window w;
    const DialogUnits& units = w.dialog().dialogUnits();
    QCOMPARE(w.dialog().size(), units.toPixels(0, 0, 482, 251).size());
    QCOMPARE(w.dialog().minimumSize(), w.dialog().maximumSize());  // fixed
    const QString caption = w.dialog().windowTitle();
    QVERIFY(caption.startsWith(QStringLiteral("Tavrin/6811 Emulator v1.10 (")));
    QVERIFY(caption.endsWith(u')'));
    QVERIFY(!caption.contains(QStringLiteral("http")) && !caption.contains(QStringLiteral("www")));
    QVERIFY(!w.dialog().windowIcon().isNull());
    const QFontMetrics dialogFont(w.dialog().font());
    QCOMPARE(dialogFont.horizontalAdvance(u'i'), dialogFont.horizontalAdvance(u'W'));  // fixed pitch
  }

  void dialogUnitsFollowTheFont() {
    const DialogUnits units(7, 17);
    QCOMPARE(units.toPixels(0, 0, 482, 251), QRect(0, 0, 844, 533));  // 843.5 and 533.375, rounded
    QCOMPARE(units.toPixels(5, 20, 160, 166), QRect(9, 43, 280, 352));
    // Neighbours that touch in units touch in pixels.
    QCOMPARE(units.toPixels(160, 0, 5, 1).left(), units.toPixels(5, 0, 155, 1).right() + 1);
  }

  void everyControlIsAtItsPlace() {
    Window w;
    const DialogUnits& units = w.dialog().dialogUnits();
    for (const Placed& placed : kControls) {
      auto* widget = w.control<QWidget>(placed.id);
      QCOMPARE(widget->parentWidget(), &w.dialog());
      QVERIFY2(widget->geometry() == units.toPixels(placed.units), qPrintable(QString::number(placed.id)));
    }
    // The drop-down lists keep their own height.
    for (const Placed& box : {Placed{kCpuBox, {110, 5, 50, 12}}, Placed{kBreakAtBox, {320, 192, 75, 12}}}) {
      const QRect pixels = units.toPixels(box.units);
      const QRect actual = w.control<QComboBox>(box.id)->geometry();
      QCOMPARE(actual.topLeft(), pixels.topLeft());
      QCOMPARE(actual.width(), pixels.width());
    }
  }

  void controlsHaveTheirTexts() {
    Window w;
    const std::vector<std::pair<int, QString>> captions = {
        {kStepButton, "Step"}, {kRunButton, "Run"},   {kStopButton, "Stop"}, {kClearButton, "Clear"},
        {kLoadButton, "Load"}, {kSaveButton, "Save"}, {kIrqButton, "I"},     {kNmiButton, "NI"},
        {kHexButton, "Hex"},   {kDecButton, "Dec"},   {kBinButton, "Bin"},   {kKey0, "0"},
        {kKey9, "9"},          {kKeyA, "A"},          {kKeyB, "B"},          {kKeyC, "C"},
        {kKeyD, "D"},          {kKeyE, "E"},          {kKeyF, "F"}};
    for (const auto& [id, text] : captions) QCOMPARE(w.control<QAbstractButton>(id)->text(), text);
    QCOMPARE(w.control<QLabel>(kPlaceholder)->text(), QStringLiteral("????"));
    QVERIFY(!w.control<QWidget>(kPlaceholder)->isEnabled());
    QVERIFY(!w.control<QWidget>(kIrReadout)->isEnabled());
    QVERIFY(!w.control<QWidget>(kAddressLabel)->isEnabled());

    QStringList labels;
    for (auto* label : w.dialog().findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
      labels << label->text();
    }
    for (const char* text : {"Assembly Program", "PC", "SP", "X", "Y", "IR", "ACCUMULATOR", " A", "B",
                             "Status Flags", "H", "I", "N", "Z", "V", "C", "Base Converter", "Break At:"}) {
      QVERIFY2(labels.contains(QString::fromLatin1(text)), text);
    }

    auto* tabs = w.control<QTabWidget>(kTabStrip);
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Memory"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Display"));
    QCOMPARE(tabs->tabText(2), QStringLiteral("Reference"));
    QStringList breaks;
    for (int i = 0; i < w.control<QComboBox>(kBreakAtBox)->count(); ++i) {
      breaks << w.control<QComboBox>(kBreakAtBox)->itemText(i);
    }
    QCOMPARE(breaks, QStringList({"Break Disabled", "Program Line #", "PC Address =", "SP Address =",
                                  "X Register =", "Accumulator A =", "Accumulator B =", "Memory Changed"}));
    QCOMPARE(w.control<QComboBox>(kCpuBox)->itemText(0), QStringLiteral("M6800"));
    QCOMPARE(w.control<QComboBox>(kCpuBox)->itemText(1), QStringLiteral("M6811"));
  }

  void fourEtchedFramesGroupTheControls() {
    Window w;
    const DialogUnits& units = w.dialog().dialogUnits();
    QList<QRect> frames;
    for (auto* frame : w.dialog().findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (frame->metaObject() == &QFrame::staticMetaObject) frames << frame->geometry();
    }
    QCOMPARE(frames.size(), 4);
    for (const QRect& units4 : {QRect(405, 15, 70, 85), QRect(405, 105, 70, 40), QRect(405, 150, 70, 95),
                                QRect(315, 190, 85, 30)}) {
      QVERIFY(frames.contains(units.toPixels(units4)));
    }
  }

  void nothingOverlapsAndEveryTextFits() {
    Window w;
    QList<QWidget*> controls;
    for (auto* child : w.dialog().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!child->isVisible()) continue;
      // The frames and the tab strip lie under what they group.
      if (child->metaObject() == &QFrame::staticMetaObject || qobject_cast<QTabWidget*>(child)) continue;
      QVERIFY(w.dialog().rect().contains(child->geometry()));
      controls << child;
    }
    for (int i = 0; i < controls.size(); ++i) {
      for (int j = i + 1; j < controls.size(); ++j) {
        const QString pair = controls[i]->objectName() + " " + controls[i]->metaObject()->className() +
                             " / " + controls[j]->objectName() + " " + controls[j]->metaObject()->className();
        QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()), qPrintable(pair));
      }
    }
    for (auto* label : w.dialog().findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
      QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(label->text()));
      QVERIFY(label->fontMetrics().height() <= label->height());
    }
    for (auto* button : w.dialog().findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
      QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(), qPrintable(button->text()));
    }
    for (int id : {int(kPcReadout), int(kSpReadout), int(kXReadout), int(kYReadout), int(kIrReadout)}) {
      auto* readout = w.control<Readout>(id);
      QVERIFY(readout->fontMetrics().horizontalAdvance(QStringLiteral("FFFF")) <= readout->contentsRect().width());
    }
    auto* address = w.control<Readout>(kAddressLabel);
    QVERIFY(address->fontMetrics().horizontalAdvance(QStringLiteral("ADDRESS: FFFF")) <= address->width());
    // The pane holds 20 rows of 54 characters.
    const CharacterCell cell = w.pane()->cell();
    QVERIFY(w.pane()->visibleLines() >= 20);
    QVERIFY(w.pane()->textOrigin().x() + 54 * cell.width <= w.pane()->contentsRect().right() + 1);
    auto* value = w.control<ConvertEdit>(kBreakValue);
    QVERIFY(value->fontMetrics().horizontalAdvance(QStringLiteral("0x0000")) <= value->width());
  }

  void editorUsesItsOwnFont() {
    Window w;
    QCOMPARE(w.editor()->font().pointSize(), 10);
    const QFontMetrics editorFont(w.editor()->font());
    QCOMPARE(editorFont.horizontalAdvance(u'i'), editorFont.horizontalAdvance(u'W'));
    // A tab stop every four characters.
    QCOMPARE(w.editor()->tabStopDistance(), 4 * QFontMetricsF(w.editor()->font()).horizontalAdvance(u'0'));
  }
};

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
