// The window grows as a user drags it larger: the editor, the output pane and the tab
// pane take the room, the right-hand column keeps its size, the views show more rows and
// their scroll bars' pages follow; the splitters move under the mouse; the editor scrolls
// sideways instead of wrapping; the wheel scrolls the Memory and Reference panes; and the
// size comes back at the next start.

#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

#include "WindowFixture.h"
#include "views/ProgrammingReference.h"

using namespace tavrin;
using tavrin::test::Window;

namespace {

constexpr QSize kGrowth(500, 300);

QRect inWindow(Window& w, QWidget* widget) { return {widget->mapTo(&w.dialog(), QPoint(0, 0)), widget->size()}; }

void resize(Window& w, QSize size) {
  w.dialog().resize(size);
  QApplication::processEvents();
  QCOMPARE(w.dialog().size(), size);
}

// One notch of the wheel over the pane, away from the user (down the text) or towards.
void turnWheel(Window& w, int notches) {
  const QPointF at = QRectF(w.pane()->rect()).center();
  QWheelEvent wheel(at, w.pane()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w.pane(), &wheel);
}

// Drags a splitter's handle by `by` pixels with the mouse.
void dragHandle(QSplitter* splitter, QPoint by) {
  QSplitterHandle* handle = splitter->handle(1);
  const QPoint grip = handle->rect().center();
  QTest::mousePress(handle, Qt::LeftButton, {}, grip);
  QTest::mouseMove(handle, grip + by);
  QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + by);
}

}  // namespace

class WindowSizeTest : public QObject {
  Q_OBJECT

 private slots:
  void theLeftSideGrowsAndTheRightColumnKeepsItsSize() {
    Window w;
    const QSize start = w.dialog().size();
    const std::vector<int> fixed = {kPcReadout, kAReadout, kHFlag, kKey7, kBinButton, kIrqButton,
                                    kBreakAtBox, kBreakValue, kStepButton, kStopButton, kClearButton};
    std::vector<QRect> before;
    for (int id : fixed) before.push_back(inWindow(w, w.control<QWidget>(id)));
    const QRect editor = inWindow(w, w.editor());
    const QRect output = inWindow(w, w.control<QWidget>(kOutputPane));
    const QRect strip = inWindow(w, w.control<QWidget>(kTabStrip));

    resize(w, start + kGrowth);
    const QRect grownEditor = inWindow(w, w.editor());
    const QRect grownOutput = inWindow(w, w.control<QWidget>(kOutputPane));
    const QRect grownStrip = inWindow(w, w.control<QWidget>(kTabStrip));
    // The editor takes the width; the tab pane's lines have a set width, so it grows in
    // height only. The output pane shares the height with them.
    QCOMPARE(grownEditor.width(), editor.width() + kGrowth.width());
    QCOMPARE(grownStrip.width(), strip.width());
    QCOMPARE(grownOutput.width(), output.width() + kGrowth.width());
    QVERIFY(grownEditor.height() > editor.height() + kGrowth.height() / 2);
    QCOMPARE(grownStrip.height() - strip.height(), grownEditor.height() - editor.height());
    QVERIFY(grownOutput.height() > output.height() + 20);
    QCOMPARE(grownStrip.height() + grownOutput.height(), strip.height() + output.height() + kGrowth.height());
    for (std::size_t i = 0; i < fixed.size(); ++i) {
      const QRect now = inWindow(w, w.control<QWidget>(fixed[i]));
      QCOMPARE(now.size(), before[i].size());
    }
    // The right-hand column stays at the right edge, at the top.
    const QRect pc = inWindow(w, w.control<QWidget>(kPcReadout));
    QCOMPARE(pc.topLeft(), before[0].topLeft() + QPoint(kGrowth.width(), 0));
    // Step, Run and Stop stay under the tab pane, the file commands at the left.
    const QRect stop = inWindow(w, w.control<QWidget>(kStopButton));
    QCOMPARE(stop.topLeft(), before[9].topLeft() + QPoint(kGrowth.width(), kGrowth.height()));
    QCOMPARE(inWindow(w, w.control<QWidget>(kClearButton)).topLeft(), before[10].topLeft() + QPoint(0, kGrowth.height()));

    resize(w, start);  // and back
    QCOMPARE(inWindow(w, w.editor()), editor);
    QCOMPARE(inWindow(w, w.control<QWidget>(kTabStrip)), strip);
  }

  void aTallerPaneShowsMoreRows() {
    Window w;
    auto* bar = w.control<QScrollBar>(kViewScrollBar);
    bar->setValue(0x10);  // the dump starts at 0100
    resize(w, w.dialog().size() + kGrowth);
    const int rows = w.pane()->visibleLines();
    QVERIFY(rows > 30);
    QCOMPARE(w.pane()->lineCount(), rows);
    QCOMPARE(w.pane()->lineText(rows - 1).left(5),
             QString::asprintf("%04X:", 0x100 + 16 * (rows - 1)));
    QCOMPARE(w.dialog().viewBase(), 0x100u);  // where it was scrolled to
    QCOMPARE(bar->pageStep(), rows - 2);
    QCOMPARE(bar->maximum(), 4095 - (rows - 2) + 1);
    // The last position shows the top of memory, ending with FFF0.
    bar->setValue(bar->maximum());
    QCOMPARE(w.pane()->lineText(w.pane()->lineCount() - 1).left(5), QStringLiteral("FFF0:"));

    // Down on the last row shown scrolls by one row.
    bar->setValue(0);
    const CharacterCell cell = w.pane()->cell();
    const QPoint lastRow = w.pane()->textOrigin() + QPoint(7 * cell.width, (rows - 1) * cell.height + cell.height / 2);
    QTest::mouseClick(w.pane(), Qt::LeftButton, {}, lastRow);
    QCOMPARE(w.address(), QString::asprintf("ADDRESS: %04X", 16 * (rows - 1)));
    QTest::keyClick(w.pane(), Qt::Key_Down);
    QCOMPARE(w.dialog().viewBase(), 0x10u);
    QCOMPARE(w.address(), QString::asprintf("ADDRESS: %04X", 16 * rows));

    // The Reference's page is the lines the pane shows.
    w.selectTab(2);
    QCOMPARE(bar->pageStep(), rows);
    QCOMPARE(bar->maximum(), kReferenceLines - rows + 1);
  }

  void aStepOnARowBelowTheTwentiethIsMarked() {
    Window w;
    resize(w, w.dialog().size() + kGrowth);
    w.paste(QStringLiteral("\t.org $180\nstart\tnop\n\tnop\n\t.setw $FFFE,start\n"));
    w.click(kStepButton);
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0181"));
    QCOMPARE(w.pane()->caret(), std::optional<TextPosition>(TextPosition{24, 9}));
  }

  void splittersMoveUnderTheMouse() {
    Window w;
    auto* source = w.editor()->parentWidget()->parentWidget();
    auto* sourceSplitter = qobject_cast<QSplitter*>(source);
    QVERIFY(sourceSplitter != nullptr);
    resize(w, w.dialog().size() + kGrowth);
    const int editorWidth = w.editor()->width();
    dragHandle(sourceSplitter, {-80, 0});
    QCOMPARE(w.editor()->width(), editorWidth - 80);
    auto* outputSplitter = qobject_cast<QSplitter*>(sourceSplitter->parentWidget());
    QVERIFY(outputSplitter != nullptr);
    const int outputHeight = w.control<QWidget>(kOutputPane)->height();
    dragHandle(outputSplitter, {0, -60});
    QCOMPARE(w.control<QWidget>(kOutputPane)->height(), outputHeight + 60);
    // Neither side can be dragged away: the pane keeps room for the screen.
    dragHandle(sourceSplitter, {2000, 0});
    QVERIFY(w.pane()->visibleLines() >= 20);
    QVERIFY(w.pane()->width() >= w.pane()->minimumSizeHint().width());
    QVERIFY(w.editor()->width() > 0);
  }

  void theEditorScrollsSidewaysInsteadOfWrapping() {
    Window w;
    const QString longLine = QStringLiteral("start\tldaa #1\t; ") + QString(200, u'x');
    w.paste(longLine);
    QApplication::processEvents();
    QCOMPARE(w.editor()->document()->blockCount(), 1);
    QCOMPARE(w.editor()->document()->firstBlock().layout()->lineCount(), 1);  // no wrapping
    QScrollBar* sideways = w.editor()->horizontalScrollBar();
    QVERIFY(sideways->isVisible());
    QVERIFY(sideways->maximum() > 0);
    w.editor()->moveCursor(QTextCursor::End);
    QVERIFY(sideways->value() > 0);  // the caret's end of the line is in view
  }

  void theWheelScrollsTheMemoryAndReferencePanes() {
    Window w;
    auto* bar = w.control<QScrollBar>(kViewScrollBar);
    turnWheel(w, 1);
    const int step = bar->value();
    QVERIFY(step > 0);  // the platform's lines per notch, one row each
    QCOMPARE(w.dialog().viewBase(), 16u * static_cast<unsigned>(step));
    QCOMPARE(w.pane()->lineText(0).left(5), QString::asprintf("%04X:", 16 * step));
    turnWheel(w, -1);
    QCOMPARE(w.dialog().viewBase(), 0u);
    turnWheel(w, -1);  // nothing above the first row
    QCOMPARE(w.dialog().viewBase(), 0u);

    w.selectTab(2);
    turnWheel(w, 2);
    QCOMPARE(bar->value(), 2 * step);
    QCOMPARE(w.dialog().viewBase(), 54u * static_cast<unsigned>(2 * step));
    QCOMPARE(w.pane()->lineText(0).toStdString(),
             std::string(programmingReference().substr(static_cast<std::size_t>(54 * 2 * step), 52)));

    // The Display tab does not scroll.
    w.selectTab(1);
    const QString top = w.pane()->lineText(0);
    turnWheel(w, 3);
    QCOMPARE(w.pane()->lineText(0), top);
  }

  void theSizeComesBackAtTheNextStart() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSettings settings(dir.filePath(QStringLiteral("tavrin.conf")), QSettings::IniFormat);
    QSize grown;
    int editorWidth = 0;
    {
      Window w;
      w.dialog().restoreSettings(settings);  // nothing kept yet: the table's size
      QCOMPARE(w.dialog().size(), w.dialog().defaultSize());
      grown = w.dialog().size() + QSize(300, 120);
      resize(w, grown);
      auto* splitter = qobject_cast<QSplitter*>(w.editor()->parentWidget()->parentWidget());
      dragHandle(splitter, {-40, 0});
      editorWidth = w.editor()->width();
      w.dialog().close();
      w.dialog().saveSettings(settings);
    }
    settings.sync();
    QVERIFY(QFileInfo::exists(settings.fileName()));
    Window again;
    again.dialog().hide();
    again.dialog().restoreSettings(settings);
    again.dialog().show();
    QVERIFY(QTest::qWaitForWindowExposed(&again.dialog()));
    QCOMPARE(again.dialog().size(), grown);
    QCOMPARE(again.editor()->width(), editorWidth);
  }

  void settingsThatMakeNoSenseLeaveTheTableSize() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSettings settings(dir.filePath(QStringLiteral("tavrin.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("window/geometry"), QByteArray("\x01\xd9\xd0\xcb garbage"));
    settings.setValue(QStringLiteral("window/sourceSplit"), QStringLiteral("not a state"));
    settings.setValue(QStringLiteral("window/outputSplit"), 42);
    Window w;
    w.dialog().restoreSettings(settings);
    QApplication::processEvents();
    QCOMPARE(w.dialog().size(), w.dialog().defaultSize());
    QCOMPARE(w.pane()->visibleLines(), 20);
  }

  void focusGoesFromControlToControlInTheTablesOrder() {
    Window w;
    const std::vector<int> order = {kSourceEditor, kCpuBox, kOutputPane, kBreakAtBox, kBreakValue,
                                    kStepButton, kRunButton, kStopButton, kClearButton, kLoadButton,
                                    kSaveButton, kIrqButton, kNmiButton};
    std::vector<int> seen;
    QWidget* widget = w.editor();
    for (int hops = 0; hops < 200 && seen.size() < order.size(); ++hops) {
      const int id = widget->objectName().toInt();
      if (std::find(order.begin(), order.end(), id) != order.end() && widget->focusPolicy() & Qt::TabFocus &&
          (seen.empty() || seen.back() != id)) {
        seen.push_back(id);
      }
      widget = widget->nextInFocusChain();
    }
    QCOMPARE(seen, order);
  }
};

QTEST_MAIN(WindowSizeTest)
#include "WindowSizeTest.moc"
