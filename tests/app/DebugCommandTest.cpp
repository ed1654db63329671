// The debugger's commands as a student uses them, with the strip's buttons and the keys:
// Step Back restoring everything the window shows, Step Over, Step Out, Run to Cursor,
// the keys during a Run, the marks of what the last command changed, the cycle readout
// and the IR's instruction.

#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>

#include "WindowFixture.h"
#include "app/DebugStrip.h"

using namespace tavrin;
using tavrin::test::Window;

namespace {

// M6811 cycles from the MC68HC11 reference beside each instruction.
const QString kSteps = QStringLiteral(
    "\t.org $100\n"
    "start\tldaa #'H\n"    // 0100  2
    "\tstaa $FB00\n"       // 0102  4  a character on the screen
    "\tldx #$1240\n"       // 0105  3
    "\tinx\n"              // 0108  3
    "\tstx $50\n"          // 0109  4  two bytes in the dump
    "\tldab #$80\n"        // 010B  2  N
    "\tsec\n"              // 010D  2  C
    "\tnop\n"              // 010E
    "\t.setw $FFFE,start\n");

const QString kCalls = QStringLiteral(
    "\t.org $100\n"
    "start\tlds #$01F0\n"  // 0100
    "\tldaa #1\n"          // 0103
    "\tjsr sub\n"          // 0105
    "\tldab #2\n"          // 0108  line 4
    "\tnop\n"              // 010A
    "\tnop\n"              // 010B  line 6
    "here\tbra here\n"     // 010C
    "sub\tinca\n"          // 010E  line 8
    "\tjsr deeper\n"       // 010F
    "\tinca\n"             // 0112
    "\trts\n"              // 0113
    "deeper\tinca\n"       // 0114  line 12
    "\trts\n"              // 0115
    "\t.setw $FFFE,start\n");

// Everything the window shows of the machine.
struct Shown {
  QStringList readouts;
  QString address, cycles, pane;
  int line;
  std::array<std::uint8_t, 0x10000> memory;
  bool operator==(const Shown&) const = default;
};

const std::array kReadouts = {kPcReadout, kSpReadout, kXReadout, kYReadout, kAReadout, kBReadout, kIrReadout,
                              kHFlag,     kIFlag,     kNFlag,     kZFlag,    kVFlag,    kCFlag};

DebugStrip* strip(Window& w) { return w.dialog().debugStrip(); }

Shown shown(Window& w) {
  Shown s;
  for (int id : kReadouts) s.readouts << w.readout(id);
  s.address = w.address();
  s.cycles = strip(w)->cycles()->text();
  s.pane = QString::fromStdString(w.pane()->text());
  s.line = w.editor()->highlightedLine();
  s.memory = w.machine().memory;
  return s;
}

QString describe(const Shown& s) {
  return s.readouts.join(u' ') + QStringLiteral(" | %1 | %2 | line %3").arg(s.address, s.cycles).arg(s.line);
}

void press(Window& w, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(w.editor(), key, modifiers); }

bool marked(Window& w, int id) { return w.control<Readout>(id)->marked(); }

QStringList markedReadouts(Window& w) {
  QStringList names;
  const char* kNames[] = {"PC", "SP", "X", "Y", "A", "B", "IR", "H", "I", "N", "Z", "V", "C"};
  for (std::size_t i = 0; i < kReadouts.size(); ++i) {
    if (marked(w, kReadouts[i])) names << QString::fromLatin1(kNames[i]);
  }
  return names;
}

}  // namespace

class DebugCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void theStripsButtonsNameThemselvesAndTheirKeys() {
    Window w;
    const std::pair<DebugCommand, const char*> expected[] = {
        {DebugCommand::StepBack, "Step Back (F7)"},
        {DebugCommand::StepOver, "Step Over (F10)"},
        {DebugCommand::StepOut, "Step Out (Shift+F11)"},
        {DebugCommand::RunToCursor, "Run to Cursor (Ctrl+F10)"}};
    for (const auto& [command, tip] : expected) {
      QToolButton* button = strip(w)->button(command);
      QVERIFY(button->isVisible());
      QVERIFY(!button->icon().isNull());
      QVERIFY2(button->toolTip().startsWith(QString::fromLatin1(tip)), qPrintable(button->toolTip()));
    }
    // Nothing to step back to yet.
    QVERIFY(!strip(w)->button(DebugCommand::StepBack)->isEnabled());
    QCOMPARE(strip(w)->cycles()->text(), QStringLiteral("Cycles 0  last -"));
  }

  void stepBackRestoresEverythingTheWindowShows() {
    Window w;
    w.paste(kSteps);
    w.selectTab(EmulatorDlg::kDisplayTab);
    std::vector<Shown> after;
    for (int i = 0; i < 7; ++i) {
      press(w, Qt::Key_F11);  // Step
      after.push_back(shown(w));
    }
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("010E"));
    QVERIFY(w.pane()->text().starts_with("H"));
    // Back, alternately with the key and the strip's button.
    for (int i = 5; i >= 0; --i) {
      if (i % 2 == 0) press(w, Qt::Key_F7);
      else QTest::mouseClick(strip(w)->button(DebugCommand::StepBack), Qt::LeftButton);
      const Shown now = shown(w);
      QVERIFY2(now == after[static_cast<std::size_t>(i)],
               qPrintable(describe(now) + QStringLiteral("\n want ") + describe(after[static_cast<std::size_t>(i)])));
    }
    // Back to the start: the machine as the assembly left it; no character on the screen.
    press(w, Qt::Key_F7);
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0100"));
    QCOMPARE(w.readout(kAReadout), QStringLiteral("00"));
    QCOMPARE(strip(w)->cycles()->text(), QStringLiteral("Cycles 0  last -"));
    QVERIFY(!w.pane()->text().starts_with("H"));
    QCOMPARE(w.editor()->highlightedLine(), 1);
    QVERIFY(!strip(w)->button(DebugCommand::StepBack)->isEnabled());
    // Forward again from there.
    press(w, Qt::Key_F11);
    QVERIFY(shown(w) == after[0]);
  }

  void stepBackGoesBackIntoARun() {
    Window w;
    w.paste(kSteps);
    w.breakAt(int(BreakCondition::PcAddress), QStringLiteral("0x010D"));
    w.run();
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("010D"));
    QCOMPARE(w.readout(kBReadout), QStringLiteral("80"));
    press(w, Qt::Key_F7);
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("010B"));
    QCOMPARE(w.readout(kBReadout), QStringLiteral("00"));
    QCOMPARE(w.readout(kIrReadout), QStringLiteral("00DF"));  // stx direct, the instruction before
    QCOMPARE(w.machine().memory[0x50], 0x12);
    QCOMPARE(w.machine().memory[0x51], 0x41);
    QCOMPARE(w.editor()->highlightedLine(), 6);
  }

  void stepOverStepOutAndRunToCursor() {
    Window w;
    w.paste(kCalls);
    for (int i = 0; i < 2; ++i) press(w, Qt::Key_F11);
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0105"));
    press(w, Qt::Key_F10);  // over the call, and the one inside it
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0108"));
    QCOMPARE(w.readout(kAReadout), QStringLiteral("04"));
    QCOMPARE(w.editor()->highlightedLine(), 4);
    press(w, Qt::Key_F10);  // any other instruction is one step
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("010A"));
    QCOMPARE(w.readout(kBReadout), QStringLiteral("02"));

    // Run to Cursor: the caret's line in the editor.
    w.caretTo(6);
    press(w, Qt::Key_F10, Qt::ControlModifier);
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("010B"));
    QVERIFY(!w.dialog().isRunning());

    // Into a subroutine by steps, then out of it with the strip's button.
    w.click(kStopButton);
    for (int i = 0; i < 4; ++i) press(w, Qt::Key_F11);  // lds, ldaa, jsr, inca
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("010F"));
    QTest::mouseClick(strip(w)->button(DebugCommand::StepOut), Qt::LeftButton);
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0108"));
    QCOMPARE(w.readout(kAReadout), QStringLiteral("04"));
    // Shift+F11 from inside the deeper one returns to the middle level only.
    w.click(kStopButton);
    for (int i = 0; i < 5; ++i) press(w, Qt::Key_F11);  // ... jsr deeper
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0114"));
    press(w, Qt::Key_F11, Qt::ShiftModifier);
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0112"));
  }

  void runToCursorOnALineWithoutCodeGoesToTheNextInstruction() {
    Window w;
    w.paste(QStringLiteral("\t.org $100\nstart\tldaa #1\n; a comment\n\tldab #2\n\tnop\n\t.setw $FFFE,start\n"));
    w.caretTo(2);
    QTest::mouseClick(strip(w)->button(DebugCommand::RunToCursor), Qt::LeftButton);
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0102"));
    // After the program's last instruction there is nowhere to run to: the pane says so.
    w.caretTo(5);
    press(w, Qt::Key_F10, Qt::ControlModifier);
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0102"));
    QVERIFY(w.output().contains(QStringLiteral("Run to Cursor: no instruction at or after line 6")));
  }

  void f5RunsAndDuringARunOnlyShiftF5IsTheDebuggers() {
    Window w;
    // Waits for a key and stores it; then loops.
    w.paste(QStringLiteral("\t.org $100\nstart\twai\n\tldaa $FFF1\n\tstaa $40\nloop\tbra loop\n\t.setw $FFFE,start\n"));
    w.breakAt(int(BreakCondition::PcAddress), QStringLiteral("0x0106"));  // loop
    QTimer::singleShot(30, &w.dialog(), [&] {
      QVERIFY(w.dialog().isRunning());
      press(w, Qt::Key_F10);  // the program's key, not Step Over
    });
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] { w.click(kStopButton); });
    guard.start(10000);
    press(w, Qt::Key_F5);  // returns when the Run ends
    QVERIFY(guard.isActive());
    QCOMPARE(w.machine().memory[0x40], 0x79);  // F10's virtual-key code
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0106"));

    // Shift+F5 stops a Run that would go on for ever.
    w.breakAt(int(BreakCondition::Disabled), QString());
    QTimer::singleShot(30, &w.dialog(), [&] { press(w, Qt::Key_F5, Qt::ShiftModifier); });
    press(w, Qt::Key_F5);
    QVERIFY(guard.isActive());
    QVERIFY(!w.dialog().isRunning());
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0100"));  // Stop's reset: PC from the vector
    QCOMPARE(w.readout(kAReadout), QStringLiteral("00"));
  }

  void theLastCommandsChangesAreMarked() {
    Window w;
    w.paste(kSteps);
    press(w, Qt::Key_F11);  // ldaa #'H
    QCOMPARE(markedReadouts(w), QStringList({"PC", "A"}));
    press(w, Qt::Key_F11);  // staa $FB00: only the PC
    QCOMPARE(markedReadouts(w), QStringList({"PC"}));
    for (int i = 0; i < 2; ++i) press(w, Qt::Key_F11);  // ldx, inx
    press(w, Qt::Key_F11);  // stx $50: two bytes of the dump, row 5
    QCOMPARE(markedReadouts(w), QStringList({"PC"}));
    QCOMPARE(w.pane()->marks(), (std::vector<TextPosition>{{5, 6}, {5, 9}}));
    // Drawn in red on the screen.
    const QImage pane = w.pane()->grab().toImage();
    const QRect cell = w.pane()->cellRect({5, 9}, 2);
    int red = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
      for (int x = cell.left(); x <= cell.right(); ++x) {
        const QColor c = pane.pixelColor(x, y);
        if (c.red() > 150 && c.green() < 80 && c.blue() < 80) ++red;
      }
    }
    QVERIFY(red > 0);
    press(w, Qt::Key_F11);  // ldab #$80: B and N
    QCOMPARE(markedReadouts(w), QStringList({"PC", "B", "N"}));
    QVERIFY(w.pane()->marks().empty());
    // Step Back marks what it changed back.
    press(w, Qt::Key_F7);
    QCOMPARE(markedReadouts(w), QStringList({"PC", "B", "N"}));
    // A Run marks what the whole Run changed.
    w.breakAt(int(BreakCondition::PcAddress), QStringLiteral("0x010E"));
    w.run();
    QCOMPARE(markedReadouts(w), QStringList({"PC", "B", "N", "C"}));
  }

  void cyclesAndTheInstructionTheIrNames() {
    Window w;
    w.paste(kSteps);
    const char* expected[] = {"Cycles 2  last 2", "Cycles 6  last 4", "Cycles 9  last 3", "Cycles 12  last 3",
                              "Cycles 16  last 4"};
    for (const char* text : expected) {
      press(w, Qt::Key_F11);
      QCOMPARE(strip(w)->cycles()->text(), QString::fromLatin1(text));
    }
    QCOMPARE(w.control<Readout>(kIrReadout)->toolTip(), QStringLiteral("0109: stx $50, 4 cycles"));
    press(w, Qt::Key_F7);
    QCOMPARE(strip(w)->cycles()->text(), QStringLiteral("Cycles 12  last 3"));
    QCOMPARE(w.control<Readout>(kIrReadout)->toolTip(), QStringLiteral("0108: inx, 3 cycles"));
    w.click(kStopButton);
    QCOMPARE(strip(w)->cycles()->text(), QStringLiteral("Cycles 0  last -"));
  }
};

QTEST_MAIN(DebugCommandTest)
#include "DebugCommandTest.moc"
