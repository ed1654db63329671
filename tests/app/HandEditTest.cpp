// Values typed by hand: a double-click on a register or flag readout, or on a byte of the
// Memory tab, opens an edit; Enter sets the value (hexadecimal, within the register's
// width), Esc leaves it; the change is marked and Step Back undoes it.

#include <QLineEdit>

#include "WindowFixture.h"
#include "app/ValueEditor.h"

using namespace tavrin;
using tavrin::test::Window;

namespace {

const QString kProgram = QStringLiteral(
    "\t.org $100\n"
    "start\tldaa #1\n"
    "\tnop\n"
    "\t.setw $FFFE,start\n");

ValueEditor* openOver(Window& w, QWidget* widget, QPoint at) {
  QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
  return ValueEditor::current(&w.dialog());
}

ValueEditor* openOverReadout(Window& w, int id) {
  QWidget* readout = w.control<QWidget>(id);
  return openOver(w, readout, readout->rect().center());
}

void typeInto(ValueEditor* editor, const QString& text) {
  editor->selectAll();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
}

}  // namespace

class HandEditTest : public QObject {
  Q_OBJECT

 private slots:
  void aRegisterTakesAValueOfItsWidth() {
    Window w;
    w.paste(kProgram);
    w.click(kStepButton);
    ValueEditor* editor = openOverReadout(w, kAReadout);
    QVERIFY(editor != nullptr);
    QVERIFY(editor->hasFocus());
    QCOMPARE(editor->text(), QStringLiteral("01"));
    // Too wide for A: refused, the edit stays open for another try.
    typeInto(editor, QStringLiteral("100"));
    QCOMPARE(ValueEditor::current(&w.dialog()), editor);
    QCOMPARE(w.machine().A, 0x01);
    typeInto(editor, QStringLiteral("7f"));
    QTRY_VERIFY(ValueEditor::current(&w.dialog()) == nullptr);
    QCOMPARE(w.machine().A, 0x7F);
    QCOMPARE(w.readout(kAReadout), QStringLiteral("7F"));
    QVERIFY(w.control<Readout>(kAReadout)->marked());

    // Sixteen bits for X, with a "$" if the student writes one.
    typeInto(openOverReadout(w, kXReadout), QStringLiteral("$BEEF"));
    QCOMPARE(w.machine().X, 0xBEEF);
    QVERIFY(w.control<Readout>(kXReadout)->marked());
    QVERIFY(!w.control<Readout>(kAReadout)->marked());  // only the last command's change

    // Step Back undoes the edits, the last first.
    QTest::keyClick(w.editor(), Qt::Key_F7);
    QCOMPARE(w.machine().X, 0x0000);
    QCOMPARE(w.machine().A, 0x7F);
    QTest::keyClick(w.editor(), Qt::Key_F7);
    QCOMPARE(w.machine().A, 0x01);
    QCOMPARE(w.readout(kAReadout), QStringLiteral("01"));
  }

  void escLeavesTheValue() {
    Window w;
    w.paste(kProgram);
    w.click(kStepButton);
    ValueEditor* editor = openOverReadout(w, kBReadout);
    QTest::keyClicks(editor, QStringLiteral("55"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(ValueEditor::current(&w.dialog()) == nullptr);
    QCOMPARE(w.machine().B, 0x00);
    QVERIFY(w.dialog().isVisible());  // Esc closed only the edit
  }

  void aFlagTakesZeroOrOne() {
    Window w;
    w.paste(kProgram);
    w.click(kStepButton);
    const std::uint16_t before = w.machine().CCR;
    ValueEditor* editor = openOverReadout(w, kCFlag);
    typeInto(editor, QStringLiteral("2"));
    QCOMPARE(ValueEditor::current(&w.dialog()), editor);  // refused
    typeInto(editor, QStringLiteral("1"));
    QCOMPARE(w.machine().CCR, before | ccr::C);
    QCOMPARE(w.readout(kCFlag), QStringLiteral("1"));
    QVERIFY(w.control<Readout>(kCFlag)->marked());
    // The edited flag is the program's: BCS now branches.
    QTest::keyClick(w.editor(), Qt::Key_F7);
    QCOMPARE(w.machine().CCR, before);
  }

  void theIrReadoutIsNotEditable() {
    Window w;
    w.paste(kProgram);
    w.click(kStepButton);
    QVERIFY(openOverReadout(w, kIrReadout) == nullptr);
  }

  void aByteOfTheMemoryTab() {
    Window w;
    w.paste(kProgram);
    w.click(kStepButton);
    // The byte at 0x0042: row 4, the third byte.
    const QRect cell = w.pane()->cellRect({4, 12}, 2);
    ValueEditor* editor = openOver(w, w.pane(), cell.center());
    QVERIFY(editor != nullptr);
    QCOMPARE(editor->text(), QStringLiteral("00"));
    QCOMPARE(w.address(), QStringLiteral("ADDRESS: 0042"));
    typeInto(editor, QStringLiteral("AB"));
    QCOMPARE(w.machine().memory[0x42], 0xAB);
    QCOMPARE(w.pane()->lineText(4).mid(12, 2), QStringLiteral("AB"));
    QCOMPARE(w.pane()->marks(), std::vector<TextPosition>{(TextPosition{4, 12})});
    QTest::keyClick(w.editor(), Qt::Key_F7);
    QCOMPARE(w.machine().memory[0x42], 0x00);
    QCOMPARE(w.pane()->lineText(4).mid(12, 2), QStringLiteral("00"));
  }

  void noEditDuringARun() {
    Window w;
    w.paste(QStringLiteral("\t.org $100\nstart\tbra start\n\t.setw $FFFE,start\n"));
    bool opened = true;
    w.run([&] {
      opened = openOverReadout(w, kAReadout) != nullptr;
      w.click(kStopButton);
    });
    QVERIFY(!opened);
  }
};

QTEST_MAIN(HandEditTest)
#include "HandEditTest.moc"
