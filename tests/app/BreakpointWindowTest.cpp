// Breakpoints as a student sets them: clicks on the strip left of the line numbers and
// F9, dots that move with their lines and survive assembly, hollow dots on lines without
// code, a Run that stops before the instruction with its line highlighted and goes on
// with Run, beside the Break At condition; and the same breakpoints in the Listing tab.

#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>

#include "WindowFixture.h"
#include "app/ListingPane.h"
#include "controls/BreakpointStrip.h"
#include "controls/LineNumberMargin.h"

using namespace tavrin;
using tavrin::test::editorText;
using tavrin::test::Window;

namespace {

// Lines (0-based): 0 comment, 1 org, 2 start, 3 loop, 4 bne, 5 ldab, 6 data, 7 preset.
const QString kCountDown = QStringLiteral(
    "; count down from three\n"
    "\t.org $100\n"
    "start\tldaa #3\n"          // 0100
    "loop\tdeca\n"              // 0102
    "\tbne loop\n"              // 0103
    "\tldab #$77\n"             // 0105
    "table\t.byte 1,2\n"        // 0107
    "\t.setw $FFFE,start\n");

BreakpointStrip* strip(Window& w) { return w.dialog().breakpointStrip(); }

void clickStrip(Window& w, int line) {
  const QRect row = strip(w)->rowRect(line);
  if (row.isEmpty()) qFatal("line %d of the editor is not in view", line);
  QTest::mouseClick(strip(w), Qt::LeftButton, {}, row.center());
}

}  // namespace

class BreakpointWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void theStripSitsLeftOfTheNumbersInsideTheEditor() {
    Window w;
    w.paste(kCountDown);
    BreakpointStrip* s = strip(w);
    QVERIFY(s->isVisible());
    QCOMPARE(s->parentWidget(), w.editor());
    QVERIFY(s->geometry().right() < w.editor()->margin()->geometry().left());
    QVERIFY(!s->toolTip().isEmpty());
    // The numbers' own click still selects the line, and sets no dot.
    QTest::mouseClick(w.editor()->margin(), Qt::LeftButton, {}, QPoint(4, s->rowRect(2).center().y()));
    QCOMPARE(w.editor()->textCursor().selectedText(), QStringLiteral("start\tldaa #3") + QChar(QChar::ParagraphSeparator));
    QVERIFY(s->dots().empty());
  }

  void clicksAndF9ToggleDots() {
    Window w;
    w.paste(kCountDown);
    clickStrip(w, 3);
    QCOMPARE(strip(w)->dots(), std::vector<int>{3});
    clickStrip(w, 3);
    QVERIFY(strip(w)->dots().empty());
    w.caretTo(4);
    QTest::keyClick(w.editor(), Qt::Key_F9);
    QCOMPARE(strip(w)->dots(), std::vector<int>{4});
    QCOMPARE(editorText(w.editor()), kCountDown);  // F9 typed nothing
    QTest::keyClick(w.editor(), Qt::Key_F9);
    QVERIFY(strip(w)->dots().empty());
  }

  void aRunStopsBeforeTheInstructionAndRunGoesOn() {
    Window w;
    w.paste(kCountDown);
    clickStrip(w, 3);  // loop: deca
    w.run();
    QVERIFY(!w.guardFired());
    QVERIFY(!w.dialog().isRunning());
    // ldaa #3 ran, deca did not: the line of deca is highlighted, A is still 3.
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0102"));
    QCOMPARE(w.readout(kAReadout), QStringLiteral("03"));
    QCOMPARE(w.editor()->highlightedLine(), 3);
    // Run again executes deca first, and stops the next time round.
    w.run();
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0102"));
    QCOMPARE(w.readout(kAReadout), QStringLiteral("02"));
    w.run();
    QCOMPARE(w.readout(kAReadout), QStringLiteral("01"));
    // Without the dot the Run goes to the program's end, and Break Disabled resets.
    clickStrip(w, 3);
    w.run();
    QVERIFY(!w.guardFired());
    QCOMPARE(w.readout(kAReadout), QStringLiteral("00"));
    QCOMPARE(w.readout(kBReadout), QStringLiteral("00"));
    QVERIFY(w.editor()->document()->isModified());
  }

  void breakpointsWorkBesideTheBreakAtCondition() {
    Window w;
    w.paste(kCountDown);
    clickStrip(w, 4);  // bne loop
    w.breakAt(int(BreakCondition::AccumulatorB), QStringLiteral("0x0077"));
    // The breakpoint each time round the loop, before bne.
    for (const char* a : {"02", "01", "00"}) {
      w.run();
      QCOMPARE(w.readout(kPcReadout), QStringLiteral("0103"));
      QCOMPARE(w.readout(kAReadout), QString::fromLatin1(a));
      QCOMPARE(w.editor()->highlightedLine(), 4);
    }
    // Then the condition, after ldab #$77.
    w.run();
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0107"));
    QCOMPARE(w.readout(kBReadout), QStringLiteral("77"));
  }

  void dotsMoveWithTheirLinesAndSurviveAssembly() {
    Window w;
    w.paste(kCountDown);
    clickStrip(w, 3);
    w.click(kStepButton);  // assembles
    QCOMPARE(strip(w)->dots(), std::vector<int>{3});
    // A line typed above the loop: the dot goes down with its line.
    w.caretTo(2);
    w.type(QStringLiteral("; set A\n"));
    QCOMPARE(strip(w)->dots(), std::vector<int>{4});
    QVERIFY(w.editor()->document()->isModified());
    // Run assembles the new text and stops on the moved line.
    w.run();
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0102"));
    QCOMPARE(w.editor()->highlightedLine(), 4);
    QCOMPARE(strip(w)->dots(), std::vector<int>{4});
    // Removing the line with its break removes its dot.
    QTextCursor line(w.editor()->document()->findBlockByNumber(4));
    line.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    w.editor()->setTextCursor(line);
    QTest::keyClick(w.editor(), Qt::Key_Delete);
    QVERIFY(strip(w)->dots().empty());
  }

  void dotsOnLinesWithoutCodeAreHollowAndNeverStop() {
    Window w;
    w.paste(kCountDown);
    for (int line : {0, 1, 6, 7}) clickStrip(w, line);
    w.click(kStepButton);  // assembles: now the strip knows the lines with code
    for (int line : {0, 1, 6, 7}) QVERIFY2(strip(w)->isHollow(line), qPrintable(QString::number(line)));
    clickStrip(w, 3);
    QVERIFY(!strip(w)->isHollow(3));
    clickStrip(w, 3);
    QTest::keyClick(w.editor(), Qt::Key_F5);  // Run
    QTRY_VERIFY(!w.dialog().isRunning());
    // The Run went to the end and reset: no hollow dot stopped it.
    QCOMPARE(w.readout(kBReadout), QStringLiteral("00"));
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0100"));
    QVERIFY(w.editor()->document()->isModified());
  }

  void theListingTabsMarginSetsTheSameBreakpoints() {
    Window w;
    w.paste(kCountDown);
    w.click(kStepButton);
    auto* tabs = w.control<QTabWidget>(kTabStrip);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(3).center());
    ListingPane* listing = w.dialog().listingPane();
    QVERIFY(listing->isVisible());
    const std::optional<int> row = listing->listing().rowOfLine(3);
    QVERIFY(row.has_value());
    BreakpointStrip* margin = listing->strip();
    QTest::mouseClick(margin, Qt::LeftButton, {}, margin->rowRect(*row).center());
    QCOMPARE(strip(w)->dots(), std::vector<int>{3});  // the editor's strip
    QVERIFY(margin->hasDot(*row));
    // A dot set in the editor shows in the listing too.
    clickStrip(w, 5);
    QVERIFY(margin->hasDot(*listing->listing().rowOfLine(5)));
    // And the Run stops there.
    w.run();
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0102"));
    QTest::mouseClick(margin, Qt::LeftButton, {}, margin->rowRect(*row).center());
    QCOMPARE(strip(w)->dots(), std::vector<int>{5});
  }

  void loadingAnotherProgramClearsTheDots() {
    Window w;
    w.paste(kCountDown);
    clickStrip(w, 3);
    w.click(kClearButton);
    QVERIFY(strip(w)->dots().empty());
  }
};

QTEST_MAIN(BreakpointWindowTest)
#include "BreakpointWindowTest.moc"
