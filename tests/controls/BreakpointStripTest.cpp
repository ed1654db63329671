// The breakpoint strip as a user meets it: dots that a click puts on a row and takes off
// again, hollow dots on lines without code, dots that stay with their lines while the
// text is edited, and a strip that scrolls with its editor.

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>
#include <vector>

#include "Pixels.h"
#include "controls/BreakpointStrip.h"
#include "controls/LineNumberEdit.h"
#include "controls/LineNumberMargin.h"
#include "controls/TrackedLines.h"

using tavrin::BreakpointStrip;
using tavrin::LineNumberEdit;
using tavrin::TrackedLines;
using tavrin::test::grabImage;
using tavrin::test::near;

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// A place in the text as the user sees it.
struct Place {
  int line;
  int column;
};

int positionOf(const QTextDocument& document, Place place) {
  return document.findBlockByNumber(place.line).position() + place.column;
}

QString numberedText(int count) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << QStringLiteral("line %1").arg(i);
  return lines.join(u'\n');
}

bool isRed(const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

}  // namespace

class BreakpointStripTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> window_;
  LineNumberEdit* edit_ = nullptr;
  BreakpointStrip* strip_ = nullptr;

  // The strip left of a numbered editor's numbers, inside its frame as the main window
  // places it, or beside the editor in a row of its own.
  BreakpointStrip& makeStrip(const QString& text, QSize size = {260, 180}, bool inside = true) {
    window_ = std::make_unique<QWidget>();
    auto* row = new QHBoxLayout(window_.get());
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit_ = new LineNumberEdit;
    edit_->setLineNumberRange(1, 9998);
    edit_->setLineNumberFormat(QStringLiteral("%04i"));
    edit_->setPlainText(text);
    strip_ = new BreakpointStrip(edit_);
    if (inside) {
      edit_->setLeadingStrip(strip_);
    } else {
      row->addWidget(strip_);
    }
    row->addWidget(edit_);
    window_->resize(size);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) qFatal("window not exposed");
    return *strip_;
  }

  // The colour at the centre of `line`'s row, as the screen shows it.
  QColor centreOf(int line) {
    const QRect row = strip_->rowRect(line);
    if (row.isEmpty()) qFatal("line %d is not in view", line);
    return grabImage(*strip_).pixelColor(row.center());
  }

  void clickRow(int line) { QTest::mouseClick(strip_, Qt::LeftButton, {}, strip_->rowRect(line).center()); }

 private slots:
  void cleanup() {
    window_.reset();
    edit_ = nullptr;
    strip_ = nullptr;
  }

  // --- marks that follow their lines ------------------------------------------------------

  void marksFollowTheirLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::vector<int>>("marked");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<std::vector<int>>("expected");

    const QString four = QStringLiteral("l0\nl1\nl2\nl3");
    const std::vector<int> one{1};
    QTest::newRow("Enter at the marked line's start moves it down")
        << four << one << 1 << 0 << 0 << "\n" << std::vector<int>{2};
    QTest::newRow("Enter at the end of the line above") << four << one << 0 << 2 << 0 << "\n" << std::vector<int>{2};
    QTest::newRow("Enter at the marked line's end") << four << one << 1 << 2 << 0 << "\n" << one;
    QTest::newRow("typing inside the line") << four << one << 1 << 1 << 0 << "xyz" << one;
    QTest::newRow("typing at its start") << four << one << 1 << 0 << 0 << "ab" << one;
    QTest::newRow("lines pasted above") << four << one << 0 << 0 << 0 << "a\nb\n" << std::vector<int>{3};
    QTest::newRow("lines pasted below") << four << one << 3 << 2 << 0 << "\nx\ny" << one;
    QTest::newRow("the line removed with its own break") << four << one << 1 << 0 << 3 << "" << std::vector<int>{};
    QTest::newRow("the line removed with the break before it")
        << four << one << 0 << 2 << 3 << "" << std::vector<int>{};
    QTest::newRow("the last line removed with the break before it")
        << four << std::vector<int>{3} << 2 << 2 << 3 << "" << std::vector<int>{};
    QTest::newRow("its text removed, its break kept") << four << one << 1 << 0 << 2 << "" << one;
    QTest::newRow("Backspace at the next line's start") << four << one << 1 << 2 << 1 << "" << one;
    QTest::newRow("Backspace at its start joins it to the line above")
        << four << one << 0 << 2 << 1 << "" << std::vector<int>{0};
    QTest::newRow("an empty marked line taken by Backspace")
        << QStringLiteral("l0\n\nl2") << one << 0 << 2 << 1 << "" << std::vector<int>{};
    QTest::newRow("the line above an empty marked line removed")
        << QStringLiteral("l0\n\nl2") << one << 0 << 0 << 3 << "" << std::vector<int>{0};
    QTest::newRow("its start replaced by lines") << four << one << 1 << 0 << 1 << "x\ny" << std::vector<int>{2};
    QTest::newRow("two marked lines joined") << four << std::vector<int>{1, 2} << 1 << 2 << 1 << "" << one;
    QTest::newRow("marks on both sides of a removed block")
        << four << std::vector<int>{0, 2, 3} << 0 << 2 << 6 << "" << std::vector<int>{0, 1};
  }

  void marksFollowTheirLines() {
    QFETCH(QString, text);
    QFETCH(std::vector<int>, marked);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(std::vector<int>, expected);

    QTextDocument document(text);
    TrackedLines marks(&document);
    marks.assign(marked);
    QCOMPARE(marks.lines(), marked);

    QTextCursor cursor(&document);
    cursor.setPosition(positionOf(document, {line, column}));
    cursor.setPosition(cursor.position() + removed, QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
    QCOMPARE(marks.lines(), expected);
    for (int l = 0; l < document.blockCount(); ++l) {
      QCOMPARE(marks.contains(l), std::find(expected.begin(), expected.end(), l) != expected.end());
    }
  }

  void aFormatChangeMovesNoMark() {
    QTextDocument document(QStringLiteral("l0\nl1\nl2"));
    TrackedLines marks(&document);
    marks.assign(std::vector<int>{1, 2});
    QSignalSpy changed(&marks, &TrackedLines::changed);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    all.mergeCharFormat(bold);
    QCOMPARE(marks.lines(), (std::vector<int>{1, 2}));
    QCOMPARE(changed.count(), 0);
  }

  void newTextTakesEveryMark() {
    QTextDocument document(QStringLiteral("l0\nl1\nl2"));
    TrackedLines marks(&document);
    marks.assign(std::vector<int>{0, 2});
    QSignalSpy changed(&marks, &TrackedLines::changed);
    document.setPlainText(QStringLiteral("other\ntext\nhere"));
    QVERIFY(marks.lines().empty());
    QCOMPARE(changed.count(), 1);
  }

  void marksOutsideTheTextAreIgnored() {
    QTextDocument document(QStringLiteral("l0\nl1"));
    TrackedLines marks(&document);
    marks.set(-1, true);
    marks.set(2, true);
    marks.assign(std::vector<int>{1, 1, 5});
    QCOMPARE(marks.lines(), std::vector<int>{1});
  }

  // --- the strip on screen --------------------------------------------------------------

  void aClickTogglesTheRowsDot() {
    BreakpointStrip& strip = makeStrip(numberedText(6));
    QSignalSpy changed(&strip, &BreakpointStrip::dotsChanged);
    QSignalSpy clicked(&strip, &BreakpointStrip::lineClicked);
    const QColor background = centreOf(2);
    QVERIFY(!isRed(background));

    clickRow(2);
    QCOMPARE(strip.dots(), std::vector<int>{2});
    QVERIFY(isRed(centreOf(2)));
    QVERIFY(!isRed(centreOf(1)));
    QVERIFY(!isRed(centreOf(3)));

    clickRow(2);
    QVERIFY(strip.dots().empty());
    QVERIFY(near(centreOf(2), background, 40));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(clicked.at(0).at(0).toInt(), 2);
  }

  void aClickBelowTheLastLineDoesNothing() {
    BreakpointStrip& strip = makeStrip(numberedText(2));
    QSignalSpy clicked(&strip, &BreakpointStrip::lineClicked);
    const QRect last = strip.rowRect(1);
    QVERIFY(last.bottom() + 20 < strip.height());
    QCOMPARE(strip.lineAt(last.bottom() + 10), std::nullopt);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(strip.width() / 2, last.bottom() + 10));
    QVERIFY(strip.dots().empty());
    QCOMPARE(clicked.count(), 0);
  }

  void rowsLineUpWithTheEditorsLines_data() {
    QTest::addColumn<bool>("inside");
    QTest::newRow("inside the editor") << true;
    QTest::newRow("beside it") << false;
  }

  void rowsLineUpWithTheEditorsLines() {
    QFETCH(bool, inside);
    BreakpointStrip& strip = makeStrip(numberedText(8), {260, 180}, inside);
    for (int line = 0; line < 5; ++line) {
      const QRect row = strip.rowRect(line);
      const QRect text = edit_->cursorRect(QTextCursor(edit_->document()->findBlockByNumber(line)));
      const QPoint textTop = strip.mapFromGlobal(edit_->viewport()->mapToGlobal(text.topLeft()));
      QCOMPARE(row.top(), textTop.y());
      QCOMPARE(strip.lineAt(row.center().y()), line);
    }
  }

  void insideTheEditorTheStripComesBeforeTheNumbers() {
    BreakpointStrip& strip = makeStrip(numberedText(8));
    QCOMPARE(strip.parentWidget(), edit_);
    QCOMPARE(edit_->leadingStrip(), &strip);
    const QRect contents = edit_->contentsRect();
    QCOMPARE(strip.geometry(), QRect(contents.left(), contents.top(), strip.sizeHint().width(),
                                     edit_->viewport()->height()));
    QCOMPARE(edit_->margin()->x(), strip.geometry().right() + 1);
    // The text begins after both, and the numbers keep their width.
    QCOMPARE(edit_->viewport()->x(), edit_->margin()->geometry().right() + 1);
    const QFontMetrics metrics(edit_->font());
    QCOMPARE(edit_->margin()->width(), metrics.horizontalAdvance(QStringLiteral("9999")) + 5);
    // The number margin still selects its line.
    QTest::mouseClick(edit_->margin(), Qt::LeftButton, {}, QPoint(5, strip.rowRect(2).center().y()));
    QCOMPARE(edit_->textCursor().selectedText(), QStringLiteral("line 2") + QChar(QChar::ParagraphSeparator));
    QVERIFY(strip.dots().empty());
  }

  void dotsOnLinesWithoutCodeAreHollow() {
    BreakpointStrip& strip = makeStrip(numberedText(6));
    strip.setDots(std::vector<int>{1, 2});
    QVERIFY(isRed(centreOf(1)));  // filled while the code is not known
    strip.setCodeLines(std::vector<int>{2, 4});
    QVERIFY(strip.isHollow(1));
    QVERIFY(!strip.isHollow(2));
    QVERIFY(!isRed(centreOf(1)));
    QVERIFY(isRed(centreOf(2)));
    // The ring itself is red.
    const QRect row = strip.rowRect(1);
    const QImage image = grabImage(strip);
    int redInRow = 0;
    for (int x = 0; x < strip.width(); ++x) redInRow += isRed(image.pixelColor(x, row.center().y())) ? 1 : 0;
    QVERIFY(redInRow >= 2);

    strip.forgetCodeLines();
    QVERIFY(!strip.isHollow(1));
    QVERIFY(isRed(centreOf(1)));
  }

  void codeMarksFollowTheEditsToo() {
    BreakpointStrip& strip = makeStrip(numberedText(6));
    strip.setCodeLines(std::vector<int>{3});
    strip.setDots(std::vector<int>{3});
    edit_->setFocus();
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(0);
    edit_->setTextCursor(cursor);
    QTest::keyClick(edit_, Qt::Key_Return);
    QCOMPARE(strip.dots(), std::vector<int>{4});
    QVERIFY(!strip.isHollow(4));
    QVERIFY(strip.isHollow(3));
  }

  void typedEnterMovesTheDotOnScreen() {
    BreakpointStrip& strip = makeStrip(numberedText(6));
    clickRow(2);
    QSignalSpy changed(&strip, &BreakpointStrip::dotsChanged);
    edit_->setFocus();
    QTextCursor cursor(edit_->document()->findBlockByNumber(2));
    edit_->setTextCursor(cursor);
    QTest::keyClick(edit_, Qt::Key_Return);
    QCOMPARE(strip.dots(), std::vector<int>{3});
    QCOMPARE(changed.count(), 1);
    QVERIFY(!isRed(centreOf(2)));
    QVERIFY(isRed(centreOf(3)));
    // Typing inside the line moves nothing.
    QTest::keyClicks(edit_, QStringLiteral("abc"));
    QCOMPARE(strip.dots(), std::vector<int>{3});
    QCOMPARE(changed.count(), 1);
  }

  void theStripScrollsWithTheEditor() {
    BreakpointStrip& strip = makeStrip(numberedText(100));
    strip.setDot(40, true);
    QVERIFY(strip.rowRect(40).isEmpty());
    edit_->setFirstVisibleLine(38);
    QVERIFY(!strip.rowRect(40).isEmpty());
    QVERIFY(isRed(centreOf(40)));
    QCOMPARE(strip.lineAt(strip.rowRect(38).center().y()), 38);

    const int before = edit_->verticalScrollBar()->value();
    const QPoint at = strip.rowRect(40).center();
    QWheelEvent wheel(at, strip.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &wheel);
    QVERIFY(edit_->verticalScrollBar()->value() > before);
  }

  void anOwnerMayTakeTheClicks() {
    BreakpointStrip& strip = makeStrip(numberedText(4));
    strip.setClickToggles(false);
    QSignalSpy clicked(&strip, &BreakpointStrip::lineClicked);
    clickRow(1);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), 1);
    QVERIFY(strip.dots().empty());
  }

  void thePointerShowsWhereADotWouldGo() {
    BreakpointStrip& strip = makeStrip(numberedText(4));
    const QColor background = centreOf(1);
    QTest::mouseMove(&strip, strip.rowRect(1).center());
    QTRY_VERIFY(!near(centreOf(1), background, 10));
    QVERIFY(!isRed(centreOf(1)));  // faint, not a dot
    QVERIFY(strip.dots().empty());
  }
};

QTEST_MAIN(BreakpointStripTest)
#include "BreakpointStripTest.moc"
