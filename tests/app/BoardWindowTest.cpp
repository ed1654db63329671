// The window on a board: the Board box sets the machine and the CPU box, refuses a board
// file it cannot read and is kept per program file; the Terminal acts on the control
// characters as a terminal does, shows what the program sends through the monitor and
// sends what is typed; the Ports tab shows the PIA's outputs as LEDs and drives its
// inputs from switches; Step Back takes serial output back out of the Terminal. The
// programs call the monitor's entry
// points by address (OUTEEE $E1D1, PDATA1 $E07E, INEEE $E1AC) and end in SWI, which
// returns to the monitor; the kit's PIA is at $801C (ORA/DDRA), $801D (CRA), $801E
// (ORB/DDRB), $801F (CRB), its CRx bit 2 choosing the data register over the DDR.

#include <QLabel>
#include <QSettings>
#include <QTest>

#include "WindowFixture.h"
#include "app/BoardBox.h"
#include "app/BoardViews.h"
#include "app/DebugStrip.h"
#include "app/PortsPane.h"
#include "app/RunSpeed.h"
#include "app/TerminalPane.h"

using namespace tavrin;
using tavrin::test::TestFolder;
using tavrin::test::Window;

namespace {

const QString kKit = QStringLiteral("6800-kit");

// The Board box's entry of `value`, chosen with the keyboard.
void chooseBoard(Window& w, const QString& value) {
  const int index = w.control<BoardBox>(kBoardBox)->findData(value);
  if (index < 0) qFatal("no board %s", qPrintable(value));
  w.choose(kBoardBox, index);
}

// The kit and the Motorola syntax its programs are written in.
void onTheKit(Window& w) {
  chooseBoard(w, kKit);
  w.choose(kSyntaxBox, 2);
}

TerminalPane* terminal(Window& w) { return w.control<TerminalPane>(kTerminalPane); }
QString screen(Window& w) { return terminal(w)->screenRows().join(u'\n'); }
QString report(Window& w) { return w.dialog().debugStrip()->report()->text(); }
bool tabShown(Window& w, int tab) { return tab >= 0 && w.control<QTabWidget>(kTabStrip)->isTabVisible(tab); }
int terminalTab(Window& w) { return w.dialog().boardViews()->terminalTab(); }
int portsTab(Window& w) { return w.dialog().boardViews()->portsTab(); }

// A Run at full speed, so that the serial line's character times pass quickly.
void runFast(Window& w, std::function<void()> during = {}) {
  w.control<RunSpeedBox>(kRunSpeedBox)->setSpeed(RunSpeed::Fast);
  w.run(std::move(during));
}

}  // namespace

class BoardWindowTest : public QObject {
  Q_OBJECT

  TestFolder dir_;

 private slots:
  void theKitFixesTheCpuAndTheTeachingBoardFreesIt() {
    Window w;
    auto* cpu = w.control<QComboBox>(kCpuBox);
    QVERIFY(cpu->isEnabled());
    QVERIFY(!tabShown(w, terminalTab(w)));
    QVERIFY(tabShown(w, EmulatorDlg::kDisplayTab));

    chooseBoard(w, kKit);
    QCOMPARE(w.control<BoardBox>(kBoardBox)->choice(), kKit);
    QCOMPARE(cpu->currentIndex(), static_cast<int>(CpuModel::MC6800));
    QCOMPARE(w.machine().cpuModel, CpuModel::MC6800);
    QVERIFY(!cpu->isEnabled());
    QVERIFY(tabShown(w, terminalTab(w)));
    QVERIFY(tabShown(w, portsTab(w)));
    QVERIFY(!tabShown(w, EmulatorDlg::kDisplayTab));  // the kit has no teaching screen

    chooseBoard(w, BoardBox::kTeaching);
    QVERIFY(cpu->isEnabled());
    QVERIFY(!tabShown(w, terminalTab(w)));
    QVERIFY(!tabShown(w, portsTab(w)));
    QVERIFY(tabShown(w, EmulatorDlg::kDisplayTab));
  }

  void aBoardFileThatCannotBeReadIsRefusedAndTheBoardKept() {
    Window w;
    w.files().boardPath = dir_.file(QStringLiteral("broken.toml"), "name = \"x\"\n[[memory\n");
    // "Other board file…", picked from the open list.
    auto* box = w.control<BoardBox>(kBoardBox);
    box->setCurrentIndex(box->count() - 1);
    emit box->activated(box->count() - 1);
    QVERIFY2(w.output().contains(QStringLiteral("not chosen")), qPrintable(w.output()));
    QCOMPARE(w.control<BoardBox>(kBoardBox)->choice(), BoardBox::kTeaching);
    QVERIFY(w.control<QComboBox>(kCpuBox)->isEnabled());
  }

  void theTerminalActsOnControlCharacters_data() {
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("bells");
    QTest::newRow("CR LF") << QByteArray("ab\r\ncd") << QStringList{"ab", "cd"} << 0;
    QTest::newRow("LF keeps the column") << QByteArray("ab\ncd") << QStringList{"ab", "  cd"} << 0;
    QTest::newRow("CR overwrites") << QByteArray("abc\rX") << QStringList{"Xbc"} << 0;
    QTest::newRow("backspace") << QByteArray("abc\b\bZ") << QStringList{"aZc"} << 0;
    QTest::newRow("backspace stops at the margin") << QByteArray("\b\ba") << QStringList{"a"} << 0;
    QTest::newRow("bell") << QByteArray("a\ab\a") << QStringList{"ab"} << 2;
    QTest::newRow("bit 7 dropped") << QByteArray("\xC1\x42") << QStringList{"AB"} << 0;
    QTest::newRow("wrap after 80") << QByteArray(81, 'x') << QStringList{QString(80, u'x'), "x"} << 0;
  }

  void theTerminalActsOnControlCharacters() {
    QFETCH(QByteArray, sent);
    QFETCH(QStringList, rows);
    QFETCH(int, bells);
    TerminalPane pane;
    pane.show(std::string_view(sent.constData(), static_cast<std::size_t>(sent.size())));
    QCOMPARE(pane.screenRows(), rows);
    QCOMPARE(pane.bells(), bells);
    QCOMPARE(pane.flashing(), bells > 0);
  }

  void theTerminalKeeps24RowsOnItsScreenAndFollowsAShorterText() {
    TerminalPane pane;
    std::string sent;
    for (int i = 0; i < 30; ++i) sent += "line " + std::to_string(i) + "\r\n";
    pane.show(sent);
    QCOMPARE(pane.screenRows().size(), 24);
    QCOMPARE(pane.screenRows().first(), QStringLiteral("line 7"));
    QCOMPARE(pane.screenRows().last(), QString());
    // A Step Back took the last lines back; then a different text as long as the old.
    pane.show(std::string_view(sent).substr(0, 14));
    QCOMPARE(pane.screenRows(), (QStringList{"line 0", "line 1"}));
    pane.show("line X\r\nline 1");
    QCOMPARE(pane.screenRows(), (QStringList{"line X", "line 1"}));
  }

  void eachProgramFileKeepsItsBoard() {
    const QString kitProgram = dir_.file(QStringLiteral("kit.asm"), "        ORG $0100\n        NOP\n");
    const QString other = dir_.file(QStringLiteral("other.asm"), "        nop\n");
    QSettings settings(dir_.path(QStringLiteral("boards.conf")), QSettings::IniFormat);
    {
      Window w;
      w.files().openPath = kitProgram;
      w.click(kLoadButton);
      chooseBoard(w, kKit);
      w.dialog().saveSettings(settings);
    }
    Window w;
    w.dialog().restoreSettings(settings);
    w.files().openPath = kitProgram;
    w.click(kLoadButton);
    QCOMPARE(w.control<BoardBox>(kBoardBox)->choice(), kKit);
    QVERIFY(!w.control<QComboBox>(kCpuBox)->isEnabled());
    // A file without a board of its own stays on the board the window is on.
    w.files().openPath = other;
    w.click(kLoadButton);
    QCOMPARE(w.control<BoardBox>(kBoardBox)->choice(), kKit);
  }

  void printingThroughTheMonitorShowsInTheTerminal() {
    Window w;
    onTheKit(w);
    w.paste(QStringLiteral("        ORG  $0100\n"
                           "START   LDAA #'H\n"
                           "        JSR  $E1D1\n"  // OUTEEE
                           "        LDX  #MSG\n"
                           "        JSR  $E07E\n"  // PDATA1
                           "        SWI\n"
                           "MSG     FCC  /ello, kit/\n"
                           "        FCB  $0D,$0A,$04\n"
                           "        END  START\n"));
    runFast(w);
    QVERIFY(!w.guardFired());
    QVERIFY2(screen(w).contains(QStringLiteral("Hello, kit")), qPrintable(screen(w) + "|" + report(w) + "|" + w.output()));
    QVERIFY2(report(w).contains(QStringLiteral("Returned to the monitor")), qPrintable(report(w)));
  }

  void keysTypedInTheTerminalReachInEEE() {
    Window w;
    onTheKit(w);
    w.paste(QStringLiteral("        ORG  $0100\n"
                           "START   JSR  $E1AC\n"  // INEEE
                           "        STAA $0200\n"
                           "        JSR  $E1AC\n"
                           "        STAA $0201\n"
                           "        SWI\n"
                           "        END  START\n"));
    w.selectTab(terminalTab(w));
    runFast(w, [&] {
      terminal(w)->setFocus();
      QTest::keyClicks(terminal(w), QStringLiteral("o"));
      QTest::keyClick(terminal(w), Qt::Key_Return);  // sent as CR
    });
    QVERIFY(!w.guardFired());
    QVERIFY2(w.machine().memory[0x0200] == 'o', qPrintable(report(w) + "|" + screen(w) + "|" + w.output()));
    QCOMPARE(w.machine().memory[0x0201], 0x0D);
  }

  void thePiaDrivesLedsAndReadsSwitches() {
    Window w;
    onTheKit(w);
    w.paste(QStringLiteral("        ORG  $0100\n"
                           "START   CLR  $801F\n"   // CRB: DDRB chosen
                           "        LDAA #$FF\n"
                           "        STAA $801E\n"   // DDRB: all outputs
                           "        LDAA #$04\n"
                           "        STAA $801F\n"   // CRB: ORB chosen
                           "        LDAA #$A5\n"
                           "        STAA $801E\n"   // ORB
                           "        LDAA #$04\n"
                           "        STAA $801D\n"   // CRA: ORA chosen; DDRA stays 0, all inputs
                           "        LDAA $801C\n"   // the switches of port A
                           "        SWI\n"
                           "        END  START\n"));
    w.selectTab(portsTab(w));
    for (int i = 0; i < 9; ++i) w.click(kStepButton);  // up to the read of port A
    PortsPane* ports = w.control<PortsPane>(kPortsPane);
    for (int bit = 0; bit < 8; ++bit) {
      QVERIFY(ports->pin(1, bit)->isOutput());
      QCOMPARE(ports->pin(1, bit)->level(), ((0xA5 >> bit) & 1) != 0);
      QVERIFY(!ports->pin(0, bit)->isOutput());
    }
    QVERIFY2(ports->pin(0, 1)->accessibleName().endsWith(QStringLiteral("A bit 1 switch")),
             qPrintable(ports->pin(0, 1)->accessibleName()));
    // Bits 1 and 6 switched down.
    QTest::mouseClick(ports->pin(0, 1), Qt::LeftButton);
    QTest::mouseClick(ports->pin(0, 6), Qt::LeftButton);
    w.click(kStepButton);
    QCOMPARE(w.machine().A, 0xBD);
  }

  void stepBackTakesSerialOutputOutOfTheTerminal() {
    Window w;
    onTheKit(w);
    w.paste(QStringLiteral("        ORG  $0100\n"
                           "START   LDAA #'A\n"
                           "        JSR  $E1D1\n"
                           "        LDAA #'B\n"
                           "        JSR  $E1D1\n"
                           "AFTER   NOP\n"
                           "        SWI\n"
                           "        END  START\n"));
    w.caretTo(5);
    w.dialog().toggleBreakpointAtCursor();
    runFast(w);
    QVERIFY2(w.machine().PC == 0x010A, qPrintable(report(w) + "|" + screen(w) + "|" + w.output()));
    QCOMPARE(screen(w), QStringLiteral("AB"));
    // Back through OUTEEE until its store of 'B' is undone; 'A' stays.
    for (int i = 0; i < 200 && screen(w) == QStringLiteral("AB"); ++i) w.dialog().onStepBack();
    QCOMPARE(screen(w), QStringLiteral("A"));
  }
};

QTEST_MAIN(BoardWindowTest)
#include "BoardWindowTest.moc"
