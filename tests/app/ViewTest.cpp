// The tab pane as a user sees it: the Memory tab's dump, scrolling, pick and cursor keys;
// the Display tab's screen; the Reference tab's text; their colours; tab switches that
// keep the editor as it was; and the mouse-position port.

#include <QCursor>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include "WindowFixture.h"
#include "views/ProgrammingReference.h"

using namespace tavrin;
using tavrin::test::Window;

namespace {

const QString kProgram = QStringLiteral(
    "\t.org $100\n"        // line index 0
    "start\tldaa #2\n"     // 1  0100
    "\tadda #3\n"          // 2  0102
    "\tstaa $40\n"         // 3  0104
    "\t.setw $FFFE,start\n");

QString manyLines(int count) {
  QString text;
  for (int i = 0; i < count; ++i) text += QStringLiteral("; line %1\n").arg(i + 1);
  return text;
}

void selectTab(Window& w, int tab) {
  w.selectTab(tab);
  QCOMPARE(w.control<QTabWidget>(kTabStrip)->currentIndex(), tab);
}

// The middle of a character cell of the pane, in pane coordinates.
QPoint cellCentre(ViewPane* pane, int line, int column) {
  const CharacterCell cell = pane->cell();
  return pane->textOrigin() + QPoint(column * cell.width + cell.width / 2, line * cell.height + cell.height / 2);
}

QColor paneColourAt(ViewPane* pane, QPoint at) {
  return pane->grab().toImage().pixelColor(at);
}

std::string displayLine(int line) {
  return std::string(welcomeBanner().substr(static_cast<std::size_t>(54 * line), 54));
}

}  // namespace

class ViewTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { QCursor::setPos(0, 0); }

  void tabSwitchesKeepUnsavedEditsAndTheScrollPosition() {
    Window w;
    const QString text = manyLines(80);
    w.paste(text);
    w.editor()->setFirstVisibleLine(30);
    for (int tab : {1, 2, 0, 2, 1, 0}) {
      selectTab(w, tab);
      QCOMPARE(w.editor()->toPlainText(), text);
      QVERIFY(w.editor()->document()->isModified());
      QVERIFY(w.editor()->document()->isUndoAvailable());
      QCOMPARE(w.editor()->firstVisibleLine(), 30);
    }
  }

  void sameSourceLineIsNotScrolledToAgain() {
    Window w;
    w.paste(QStringLiteral("\t.org $100\nstart\tbra start\n\t.setw $FFFE,start\n") + manyLines(80));
    w.click(kStepButton);
    QCOMPARE(w.editor()->highlightedLine(), 1);
    w.editor()->setFirstVisibleLine(40);  // the user scrolls away
    w.click(kStepButton);                 // the same line again
    QCOMPARE(w.editor()->firstVisibleLine(), 40);
    QCOMPARE(w.editor()->highlightedLine(), 1);
  }

  void memoryTabScrollsOverTheWholeMemory() {
    Window w;
    auto* bar = w.control<QScrollBar>(kViewScrollBar);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 4078);  // range 0 to 4095 with a page of 18
    QCOMPARE(bar->pageStep(), 18);
    bar->setValue(0x10);
    QCOMPARE(w.dialog().viewBase(), 0x100u);
    QCOMPARE(w.pane()->lineText(0).left(5), QStringLiteral("0100:"));
    QCOMPARE(w.pane()->lineCount(), 20);
    bar->setValue(bar->maximum());
    QCOMPARE(w.dialog().viewBase(), 0xFEE0u);
    QCOMPARE(w.pane()->lineCount(), 18);
    QCOMPARE(w.pane()->lineText(17).left(5), QStringLiteral("FFF0:"));
    selectTab(w, 1);
    selectTab(w, 0);  // the Memory tab starts again at 0000
    QCOMPARE(w.dialog().viewBase(), 0u);
    QCOMPARE(bar->value(), 0);
  }

  void pickShowsTheByteAndItsSourceLine() {
    Window w;
    w.paste(kProgram);
    w.click(kStepButton);
    QTest::mouseClick(w.pane(), Qt::LeftButton, {}, cellCentre(w.pane(), 16, 19));  // 2nd digit of 0104
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 0104"));
    QCOMPARE(w.pane()->caret(), std::optional<TextPosition>(TextPosition{16, 18}));
    QCOMPARE(w.editor()->highlightedLine(), 3);
    QVERIFY(w.pane()->hasFocus());

    // Left of the first byte: the row's first byte. Below the dump: the first byte shown.
    QTest::mouseClick(w.pane(), Qt::LeftButton, {}, cellCentre(w.pane(), 2, 1));
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 0020"));
    QTest::mouseClick(w.pane(), Qt::LeftButton, {}, QPoint(20, w.pane()->height() - 2));
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 0000"));
  }

  void cursorKeysMoveTheCaret() {
    Window w;
    auto* bar = w.control<QScrollBar>(kViewScrollBar);
    bar->setValue(1);  // the dump starts at 0010
    QTest::mouseClick(w.pane(), Qt::LeftButton, {}, cellCentre(w.pane(), 0, 51));  // 001F
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 001F"));
    QTest::keyClick(w.pane(), Qt::Key_Right);  // from a row's last byte to the next row
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 0020"));
    QCOMPARE(w.pane()->caret(), std::optional<TextPosition>(TextPosition{1, 6}));
    QTest::keyClick(w.pane(), Qt::Key_Left);
    QTest::keyClick(w.pane(), Qt::Key_Left);
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 001E"));
    QTest::keyClick(w.pane(), Qt::Key_Down);
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 002E"));
    QTest::keyClick(w.pane(), Qt::Key_Up);
    QTest::keyClick(w.pane(), Qt::Key_Up);  // on the first row: the dump scrolls
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 000E"));
    QCOMPARE(w.dialog().viewBase(), 0u);
    QCOMPARE(w.pane()->caret(), std::optional<TextPosition>(TextPosition{0, 48}));
    QCOMPARE(bar->value(), 1);  // the scroll bar stays
    QTest::keyClick(w.pane(), Qt::Key_Up);  // the first row of memory: nothing above
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 000E"));

    // Only the Memory tab has a caret to move.
    selectTab(w, 2);
    w.pane()->setFocus();
    QTest::keyClick(w.pane(), Qt::Key_Right);
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 000E"));
    QVERIFY(!w.pane()->caret());
  }

  void afterATabSwitchTheBlockMarksThePcsByte() {
    Window w;
    w.paste(kProgram);
    w.click(kStepButton);  // PC 0102
    QTest::mouseClick(w.pane(), Qt::LeftButton, {}, cellCentre(w.pane(), 0, 6));  // byte 0000
    QCOMPARE(w.pane()->caret(), std::optional<TextPosition>(TextPosition{0, 6}));
    selectTab(w, 2);
    selectTab(w, 0);
    QCOMPARE(w.pane()->caret(), std::optional<TextPosition>(TextPosition{16, 12}));
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 0102"));
    // A Step on the Display tab moves the PC; back on the Memory tab the block follows.
    selectTab(w, 1);
    w.click(kStepButton);  // PC 0104
    selectTab(w, 0);
    QCOMPARE(w.pane()->caret(), std::optional<TextPosition>(TextPosition{16, 18}));
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 0104"));
  }

  void displayTabShowsTheScreen() {
    Window w;
    w.paste(QStringLiteral(
        "\t.org $100\n"
        "start\tldaa #'H\n"
        "\tstaa $FB00\n"
        "\tldaa #'I\n"
        "\tstaa $FB01\n"
        "\tldaa #$0D\n"
        "\tstaa $FB02\n"
        "\t.setw $FFFE,start\n"));
    selectTab(w, 1);
    QVERIFY(!w.control<QScrollBar>(kViewScrollBar)->isVisible());
    QCOMPARE(w.pane()->lineCount(), 20);
    for (int line = 0; line < 20; ++line) {
      QCOMPARE(w.pane()->lineText(line).toStdString(), displayLine(line));
    }
    for (int i = 0; i < 6; ++i) w.click(kStepButton);
    // The carriage return ends line 0; line 1 starts with the byte after it.
    QCOMPARE(w.pane()->lineText(0), QStringLiteral("HI").leftJustified(54));
    QCOMPARE(w.pane()->lineText(1).toStdString(),
             std::string(welcomeBanner().substr(3, 54)));
    QCOMPARE(paneColourAt(w.pane(), cellCentre(w.pane(), 0, 30)), QColor(Qt::black));
  }

  void referenceTabShowsAndScrollsItsText() {
    Window w;
    selectTab(w, 2);
    auto* bar = w.control<QScrollBar>(kViewScrollBar);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->maximum(), 174);  // range 0 to 193 with a page of 20
    QCOMPARE(bar->pageStep(), 20);
    QCOMPARE(w.pane()->lineText(0), QString(52, u'='));
    bar->setValue(174);
    QCOMPARE(w.dialog().viewBase(), 54u * 174);
    const QStringList lines = QString::fromLatin1(programmingReference().data(),
                                                  static_cast<qsizetype>(programmingReference().size()))
                                  .split(QStringLiteral("\r\n"));
    QCOMPARE(w.pane()->lineText(0), lines.at(174));
    QCOMPARE(w.pane()->lineText(18), lines.at(192));
    selectTab(w, 0);
    QCOMPARE(w.dialog().viewBase(), 0u);
  }

  void eachTabHasItsColours() {
    Window w;
    // Memory: black on light blue behind the characters, the window colour beyond them.
    const QPoint blank = cellCentre(w.pane(), 0, 5);
    QCOMPARE(paneColourAt(w.pane(), blank), QColor(191, 191, 255));
    const QPoint beyond = cellCentre(w.pane(), 0, 53);  // a row is 53 characters
    QCOMPARE(paneColourAt(w.pane(), beyond), w.pane()->palette().color(QPalette::Window));
    selectTab(w, 2);
    QCOMPARE(paneColourAt(w.pane(), cellCentre(w.pane(), 3, 1)), QColor(255, 255, 192));
    selectTab(w, 1);
    QCOMPARE(paneColourAt(w.pane(), beyond), QColor(Qt::black));
  }

  void pointerPositionReachesTheMousePort_data() {
    QTest::addColumn<QPoint>("cellOffset");  // in cells from the pane's first character
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::newRow("over a cell") << QPoint(10, 3) << 10 << 3;
    QTest::newRow("far right") << QPoint(200, 5) << 54 << 5;
    QTest::newRow("below") << QPoint(2, 100) << 2 << 20;
    QTest::newRow("left and above") << QPoint(-5, -3) << 0 << 0;
  }
  void pointerPositionReachesTheMousePort() {
    QFETCH(QPoint, cellOffset);
    QFETCH(int, column);
    QFETCH(int, row);
    Window w;
    w.paste(kProgram);
    const CharacterCell cell = w.pane()->cell();
    const QPoint inPane = w.pane()->textOrigin() +
                          QPoint(cellOffset.x() * cell.width + 1, cellOffset.y() * cell.height + 1);
    QCursor::setPos(w.pane()->mapToGlobal(inPane));
    QTest::keyClick(w.control<QWidget>(kStepButton), Qt::Key_Space);  // a click would move the pointer
    QCOMPARE(int(w.machine().memory[kMouseColumnPort]), column);
    QCOMPARE(int(w.machine().memory[kMouseRowPort]), row);
  }
};

QTEST_MAIN(ViewTest)
#include "ViewTest.moc"
