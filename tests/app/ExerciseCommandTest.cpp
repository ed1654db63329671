// Check Exercise and Load Failing Case as a student uses them: the exercise file chosen
// through the file dialog (answered by the test), the results in the output pane with
// the window's machine and editor untouched, a failing case's presets put into the
// machine to step through, the commands in the window's menu, and exercise files that
// cannot be used, each with a message and nothing run.

#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include "WindowFixture.h"

using namespace tavrin;
using tavrin::test::Window;

namespace {

const QString kExercises = QStringLiteral(TAVRIN_EXAMPLES "/exercises/");

// Waits until the check has written its results.
bool checked(Window& w) {
  return QTest::qWaitFor([&] { return !w.dialog().checkingExercise(); }, 10000) &&
         w.output().contains(QStringLiteral(" pass"));
}

// Opens the window's menu on its background and hands it to `use` while it is open;
// `use` closes it or triggers one of its actions.
void withMenu(Window& w, const std::function<void(QMenu&)>& use) {
  bool seen = false;
  QTimer::singleShot(0, &w.dialog(), [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    seen = true;
    use(*menu);
    if (menu->isVisible()) menu->close();
  });
  const QPoint corner(2, 2);  // above the editor's caption, on the window itself
  QContextMenuEvent event(QContextMenuEvent::Mouse, corner, w.dialog().mapToGlobal(corner));
  QApplication::sendEvent(&w.dialog(), &event);
  QVERIFY(seen);
}

QAction* actionNamed(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

struct Snapshot {
  std::array<std::uint8_t, 0x10000> memory;
  std::uint16_t PC, SP, X, A, B;
  CpuModel model;
  QString text;
  bool modified;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(Window& w) {
  const MachineState& m = w.machine();
  return {m.memory, m.PC, m.SP, m.X, m.A, m.B, m.cpuModel, w.editor()->toPlainText(),
          w.editor()->document()->isModified()};
}

}  // namespace

class ExerciseCommandTest : public QObject {
  Q_OBJECT

 private slots:
  void checksTheProgramWithoutTouchingTheMachineThenLoadsAFailingCase() {
    Window w;
    QVERIFY(w.dialog().loadFile(kExercises + QStringLiteral("sum_faulty.asm")));
    w.click(kStepButton);  // assembled for the M6811 of the CPU box, one instruction run
    const Snapshot before = snapshot(w);

    w.files().exercisePath = kExercises + QStringLiteral("sum.toml");
    QTest::keyClick(&w.dialog(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(checked(w));
    const QString out = w.output();
    QVERIFY2(out.contains(QStringLiteral("Checking sum_faulty.asm against \"Sum of a table\" (sum.toml), 4 cases:\n"
                                         "PASS  five numbers\n"
                                         "PASS  one byte, away from the first page\n"
                                         "PASS  the sum wraps at 256\n"
                                         "FAIL  an empty table\n"
                                         // B = 0 is read as 256 bytes: 9 + 9 + $FF at $0050
                                         // and the program's own nine bytes, $474.
                                         "        A: expected $00, got $74\n"
                                         "        memory $0050: expected $00, got $74\n"
                                         "3 of 4 cases pass.")),
             qPrintable(out));
    QVERIFY(snapshot(w) == before);
    QCOMPARE(w.dialog().failingCaseNames(), QStringList({"an empty table"}));

    // The case's input in the machine: the program assembled for the exercise's model,
    // the table and the byte at $0050, X and B.
    QVERIFY(w.dialog().loadFailingCase(0));
    const MachineState& m = w.machine();
    QCOMPARE(m.cpuModel, CpuModel::M6800);
    QCOMPARE(w.control<QComboBox>(kCpuBox)->currentIndex(), 0);
    QCOMPARE(m.memory[0x40], 9);
    QCOMPARE(m.memory[0x41], 9);
    QCOMPARE(m.memory[0x50], 0xFF);
    QCOMPARE(w.readout(kXReadout), QStringLiteral("0040"));
    QCOMPARE(w.readout(kBReadout), QStringLiteral("00"));
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0100"));
    QVERIFY(!w.editor()->document()->isModified());  // Step goes on without assembling
    QVERIFY(w.output().contains(QStringLiteral("Loaded the case \"an empty table\" of sum.toml")));
    QCOMPARE(w.editor()->toPlainText(), before.text);

    w.click(kStepButton);  // clra
    w.click(kStepButton);  // adda 0,x
    QCOMPARE(w.readout(kAReadout), QStringLiteral("09"));
    QCOMPARE(w.readout(kXReadout), QStringLiteral("0040"));

    // Step Back undoes the two instructions, then the presets, back to the reset after
    // the assembly, where the history begins.
    for (int i = 0; i < 2; ++i) w.dialog().onStepBack();
    QCOMPARE(w.readout(kPcReadout), QStringLiteral("0100"));
    QCOMPARE(w.readout(kAReadout), QStringLiteral("00"));
    QCOMPARE(m.X, 0x0040);
    for (int i = 0; i < 8; ++i) w.dialog().onStepBack();
    QCOMPARE(m.X, 0);
    QCOMPARE(m.memory[0x40], 0);
    QCOMPARE(m.memory[0x41], 0);
    QCOMPARE(m.memory[0x50], 0);
    QCOMPARE(m.PC, 0x0100);
  }

  void theMenuHoldsTheCommands() {
    Window w;
    QVERIFY(w.dialog().loadFile(kExercises + QStringLiteral("echo_faulty.asm")));
    withMenu(w, [&](QMenu& menu) {
      QAction* check = actionNamed(menu, QStringLiteral("Check &Exercise..."));
      QVERIFY(check != nullptr);
      QCOMPARE(check->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
      QAction* load = actionNamed(menu, QStringLiteral("&Load Failing Case"));
      QVERIFY(load != nullptr && load->menu() != nullptr);
      QVERIFY(!load->isEnabled());  // nothing checked yet
    });

    w.files().exercisePath = kExercises + QStringLiteral("echo.toml");
    withMenu(w, [&](QMenu& menu) { actionNamed(menu, QStringLiteral("Check &Exercise..."))->trigger(); });
    QVERIFY(checked(w));
    // It shows the final 0 too: every case that ends with one fails.
    const QStringList failing = {"a word", "letters and digits", "nothing typed"};
    QCOMPARE(w.dialog().failingCaseNames(), failing);

    withMenu(w, [&](QMenu& menu) {
      QAction* load = actionNamed(menu, QStringLiteral("&Load Failing Case"));
      QVERIFY(load != nullptr && load->isEnabled());
      QStringList names;
      for (QAction* action : load->menu()->actions()) names << action->text();
      QCOMPARE(names, failing);
      load->menu()->actions().at(1)->trigger();
    });
    // The keys cannot be preset: the student types them at each WAI.
    QVERIFY2(w.output().contains(QStringLiteral("Loaded the case \"letters and digits\" of echo.toml")), qPrintable(w.output()));
    QVERIFY(w.output().contains(QStringLiteral("Type these keys, one at each WAI: R2D20")));
    QCOMPARE(w.machine().cpuModel, CpuModel::M6811);
  }

  void exerciseFilesThatCannotBeUsedRunNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bad = dir.filePath(QStringLiteral("bad.toml"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("title = \"Broken\"\n[[case]]\nname = \"one\"\nregisters = { Q = 1 }\n");
    file.close();

    Window w;
    w.paste(QStringLiteral("\tnop\n"));
    const Snapshot before = snapshot(w);
    QVERIFY(!w.dialog().checkExercise(bad));
    // The reader's message names the file and the line of the fault.
    QVERIFY2(w.output().contains(QStringLiteral("The exercise cannot be used:\n") + bad + QStringLiteral(":4:")),
             qPrintable(w.output()));
    QVERIFY(!w.output().contains(QStringLiteral("Checking")));
    QVERIFY(!w.dialog().checkingExercise());

    // A file that is not there, and a folder: a message box names each.
    QVERIFY(!w.dialog().checkExercise(dir.filePath(QStringLiteral("missing.toml"))));
    QVERIFY(!w.dialog().checkExercise(dir.path()));
    QCOMPARE(w.files().errors.size(), 2);
    QVERIFY(w.files().errors[0].contains(QStringLiteral("missing.toml")));
    QVERIFY(w.dialog().failingCaseNames().isEmpty());
    QVERIFY(snapshot(w) == before);

    // Cancelled in the dialog: nothing happens.
    w.files().exercisePath.clear();
    QTest::keyClick(&w.dialog(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(!w.dialog().checkingExercise());
    QCOMPARE(w.files().errors.size(), 2);
  }

  // Keys and lists deep enough to use up the parser's stack once ended the window, and
  // the student's unsaved source with it; a huge number of cases or differences would
  // fill the pane and the menu without end.
  void hostileExerciseFilesLeaveTheWindowAndItsSource() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto write = [&](const QString& name, const QByteArray& text) {
      const QString path = dir.filePath(name);
      QFile file(path);
      if (file.open(QIODevice::WriteOnly)) file.write(text);
      return path;
    };
    Window w;
    w.paste(QStringLiteral("\tldaa #1\n"));  // typed, never saved
    const Snapshot before = snapshot(w);
    QVERIFY(before.modified);

    struct Row {
      QByteArray text;
      QString error;  // after "FILE:"
    };
    const Row rows[] = {
        {"title = \"deep\"\n" + QByteArray("a.").repeated(31000) + "a = 1\n[[case]]\n",
         QStringLiteral("2:128: a dotted key of more than 64 parts")},
        {"[[case]]\n[" + QByteArray("a.").repeated(31000) + "a]\n", QStringLiteral("2:129: a dotted key of more than 64 parts")},
        {"[[case]]\nmemory = " + QByteArray("{a=").repeated(31000) + "1" + QByteArray("}").repeated(31000) + "\n",
         QStringLiteral("2:202: lists and tables nested more than 64 deep")},
    };
    for (const Row& r : rows) {
      const QString path = write(QStringLiteral("deep.toml"), r.text);
      QVERIFY(!w.dialog().checkExercise(path));
      QVERIFY2(w.output().contains(QStringLiteral("The exercise cannot be used:\n") + path + QStringLiteral(":") + r.error),
               qPrintable(w.output().right(300)));
      QVERIFY(!w.dialog().checkingExercise());
      QVERIFY(snapshot(w) == before);
    }

    // 3,000 cases that each fail with 200 differences: the pane lists the first cases and
    // counts the rest, the menu offers the first that fail.
    QByteArray many;
    for (int i = 0; i < 3000; ++i) {
      many += "[[case]]\n[case.expect]\nmemory = { \"$8000\" = [" + QByteArray("1,").repeated(200) + "] }\n";
    }
    QVERIFY(w.dialog().checkExercise(write(QStringLiteral("many.toml"), many)));
    QVERIFY(checked(w));
    const QString out = w.output();
    QVERIFY2(out.contains(QStringLiteral("FAIL  case 1000\n        memory $8000: expected $01, got $00\n")), qPrintable(out.right(300)));
    QVERIFY(out.contains(QStringLiteral("        memory $8031: expected $01, got $00\n        and 150 more differences\n")));
    QVERIFY(!out.contains(QStringLiteral("FAIL  case 1001\n")));
    QVERIFY(out.contains(QStringLiteral("and 2000 more cases, of which 2000 fail\n0 of 3000 cases pass.")));
    QCOMPARE(w.dialog().failingCaseNames().size(), 50);
    QCOMPARE(w.dialog().failingCaseNames().last(), QStringLiteral("case 50"));
    QCOMPARE(w.editor()->toPlainText(), before.text);
    QVERIFY(w.editor()->document()->isModified());
  }

  void aProgramThatDoesNotAssembleFailsEveryCaseAndLoadsNone() {
    Window w;
    w.paste(QStringLiteral("start\tldaa #1\n\tbogus\n"));
    QVERIFY(w.dialog().checkExercise(kExercises + QStringLiteral("sum.toml")));
    QVERIFY(checked(w));
    QVERIFY2(w.output().contains(QStringLiteral("Every case fails: ")), qPrintable(w.output()));
    QVERIFY(w.output().contains(QStringLiteral("FAIL  an empty table\n0 of 4 cases pass.\n")));
    QVERIFY(w.dialog().failingCaseNames().isEmpty());
    QVERIFY(!w.dialog().loadFailingCase(0));
  }
};

QTEST_MAIN(ExerciseCommandTest)
#include "ExerciseCommandTest.moc"
