// The Listing tab: the last assembly's lines with their addresses, bytes and cycles, the
// symbols at the end, the PC's row marked and kept in view while stepping, and a caption
// that says when the source has changed since.

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>

#include "WindowFixture.h"
#include "app/ListingPane.h"

using namespace tavrin;
using tavrin::test::Window;

namespace {

const QString kProgram = QStringLiteral(
    "\t.org $100\n"
    "start\tldaa #10\n"
    "loop\tdeca\n"
    "\tbne loop\n"
    "\t.setw $FFFE,start\n");

void chooseListing(Window& w) {
  auto* tabs = w.control<QTabWidget>(kTabStrip);
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(3).center());
}

ListingPane* listing(Window& w) { return w.dialog().listingPane(); }

QString row(Window& w, int r) { return listing(w)->text()->document()->findBlockByNumber(r).text(); }

}  // namespace

class ListingTabTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheLastAssembly() {
    Window w;
    chooseListing(w);
    QVERIFY(listing(w)->text()->toPlainText().isEmpty());
    QVERIFY(listing(w)->caption()->text().startsWith(QStringLiteral("No program yet")));

    w.paste(kProgram);
    w.click(kStepButton);
    QCOMPARE(w.control<QTabWidget>(kTabStrip)->currentIndex(), 3);
    // M6811 figures: LDAA immediate 2, DECA 2, BNE 3 cycles; tabs every four columns.
    QCOMPARE(row(w, 1), QStringLiteral("0002 0100 86 0A           2  start   ldaa #10"));
    QCOMPARE(row(w, 2), QStringLiteral("0003 0102 4A              2  loop    deca"));
    QCOMPARE(row(w, 3), QStringLiteral("0004 0103 26 FD           3      bne loop"));
    QCOMPARE(row(w, 4), QStringLiteral("0005 FFFE 01 00                  .setw $FFFE,start"));
    QCOMPARE(row(w, 6), QStringLiteral("Symbols"));
    QCOMPARE(row(w, 7), QStringLiteral("loop   0102"));
    QCOMPARE(row(w, 8), QStringLiteral("start  0100"));
    QCOMPARE(listing(w)->caption()->text(), QStringLiteral("Listing of the last assembly"));
  }

  void thePcsRowIsMarkedAndKeptInView() {
    Window w;
    // A long program: 80 single-byte lines and a loop at the end.
    QString source = QStringLiteral("\t.org $100\nstart\tnop\n");
    for (int i = 0; i < 80; ++i) source += QStringLiteral("\tinca\n");
    source += QStringLiteral("last\tbra last\n\t.setw $FFFE,start\n");
    w.paste(source);
    chooseListing(w);
    w.click(kStepButton);  // nop done: the PC is on the first inca, line 2
    QCOMPARE(listing(w)->markedRow(), 2);
    QPlainTextEdit* text = listing(w)->text();
    const QList<QTextEdit::ExtraSelection> bands = text->extraSelections();
    QCOMPARE(bands.size(), 1);
    QCOMPARE(bands.first().cursor.blockNumber(), 2);
    for (int i = 0; i < 70; ++i) w.click(kStepButton);
    QCOMPARE(listing(w)->markedRow(), 72);
    const int top = text->verticalScrollBar()->value();
    const int shown = text->viewport()->height() / text->fontMetrics().height();
    QVERIFY2(top <= 72 && 72 < top + shown, qPrintable(QStringLiteral("%1 %2").arg(top).arg(shown)));
    // Step Back moves the mark back.
    QTest::keyClick(w.editor(), Qt::Key_F7);
    QCOMPARE(listing(w)->markedRow(), 71);
  }

  void aChangedSourceIsSaidSo() {
    Window w;
    w.paste(kProgram);
    w.click(kStepButton);
    chooseListing(w);
    w.type(QStringLiteral("; more\n"));
    QVERIFY(listing(w)->caption()->text().startsWith(QStringLiteral("The source changed")));
    // The listing is still the last assembly's; Step makes a new one.
    QCOMPARE(row(w, 1), QStringLiteral("0002 0100 86 0A           2  start   ldaa #10"));
    w.click(kStepButton);
    QCOMPARE(listing(w)->caption()->text(), QStringLiteral("Listing of the last assembly"));
    QVERIFY(listing(w)->text()->toPlainText().contains(QStringLiteral("; more")));
  }

  void aFailedAssemblyLeavesNoListing() {
    Window w;
    w.paste(kProgram);
    w.click(kStepButton);
    w.paste(QStringLiteral("\tbogus\n"));
    w.click(kStepButton);
    QVERIFY(listing(w)->text()->toPlainText().isEmpty());
  }
};

QTEST_MAIN(ListingTabTest)
#include "ListingTabTest.moc"
