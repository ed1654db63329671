// Not a test: takes the user guide's screenshots of the real window, driven through its
// controls as a user would (typing, clicking, choosing), on Qt's offscreen platform.
// scripts/screenshots runs it:
//   guide_screenshots OUTPUT_FOLDER EXAMPLES_FOLDER
// It fails (exit 1) when a program does not reach the state a picture is meant to show,
// so that a changed window or example is noticed instead of photographed.

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

#include "tests/app/WindowFixture.h"

namespace {

using tavrin::test::Window;
using namespace tavrin;

// The first program of the guide, as the reader types it.
const char* const kCountdown =
    "; count down from ten, showing each digit on the screen\n"
    "        .setw $FFFE,start   ; the reset vector: where the program starts\n"
    "start   ldaa #10\n"
    "loop    deca\n"
    "        tab\n"
    "        addb #'0            ; the digit's character code\n"
    "        stab $FB00          ; top left corner of the Display tab\n"
    "        tsta                ; was that the last one?\n"
    "        bne loop\n";

// The same program with a typing error on line 4.
const char* const kCountdownTypo =
    "; count down from ten, showing each digit on the screen\n"
    "        .setw $FFFE,start   ; the reset vector: where the program starts\n"
    "start   ldaa #10\n"
    "loop    decaa\n"
    "        tab\n";

bool failed = false;

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "guide_screenshots: %s\n", what);
  failed = true;
}

void save(Window& w, const QString& folder, const char* name) {
  QApplication::processEvents();
  const QString path = QDir(folder).filePath(QString::fromLatin1(name));
  require(w.dialog().grab().save(path), "a picture could not be written");
  std::printf("%s\n", qPrintable(path));
}

void showTab(Window& w, int tab) {
  w.control<QTabWidget>(kTabStrip)->setCurrentIndex(tab);
}

// The 1-based number of the line that starts with `label` in the editor.
int lineOf(Window& w, const QString& label) {
  const QStringList lines = w.editor()->toPlainText().split(u'\n');
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].startsWith(label + u' ')) return i + 1;
  }
  return 0;
}

void firstProgram(const QString& out) {
  Window w;
  w.paste(QString::fromLatin1(kCountdown));
  for (int i = 0; i < 4; ++i) w.click(kStepButton);
  require(w.machine().A == 9, "the countdown did not reach A = 9");
  save(w, out, "first-program.png");
}

void assemblyError(const QString& out) {
  Window w;
  w.paste(QString::fromLatin1(kCountdownTypo));
  w.click(kStepButton);
  require(w.output().contains(QStringLiteral("line 4")), "the typing error was not reported");
  save(w, out, "assembly-error.png");
}

void breakAtLine(const QString& out, const QString& examples) {
  Window w;
  require(w.dialog().loadFile(QDir(examples).filePath(QStringLiteral("hello.asm"))),
          "hello.asm could not be loaded");
  const int done = lineOf(w, QStringLiteral("done"));
  w.breakAt(1, QString::number(done));  // Program Line #
  showTab(w, EmulatorDlg::kDisplayTab);
  w.run();
  require(!w.guardFired(), "hello.asm did not reach its last line");
  save(w, out, "break-at.png");
}

void interrupt(const QString& out, const QString& examples) {
  Window w;
  require(w.dialog().loadFile(QDir(examples).filePath(QStringLiteral("irq.asm"))),
          "irq.asm could not be loaded");
  for (int i = 0; i < 3; ++i) w.click(kStepButton);  // clr count, cli, ldaa count
  w.click(kIrqButton);
  w.click(kStepButton);  // the request is taken: the handler's first instruction runs
  require(w.machine().memory[0x40] == 1, "the IRQ handler did not count");
  save(w, out, "interrupt.png");
}

// keyecho.asm during a Run: keys typed one by one while the program waits in WAI, the
// picture taken before Q ends it.
void keyEcho(const QString& out, const QString& examples) {
  Window w;
  require(w.dialog().loadFile(QDir(examples).filePath(QStringLiteral("keyecho.asm"))),
          "keyecho.asm could not be loaded");
  showTab(w, EmulatorDlg::kDisplayTab);
  const std::vector<Qt::Key> keys = {Qt::Key_H, Qt::Key_E, Qt::Key_L, Qt::Key_P,
                                     Qt::Key_1, Qt::Key_2, Qt::Key_3};
  bool shown = false;
  std::function<void(std::size_t)> next = [&](std::size_t i) {
    if (i < keys.size()) {
      QTest::keyClick(&w.dialog(), keys[i]);
      QTimer::singleShot(40, &w.dialog(), [&next, i] { next(i + 1); });
      return;
    }
    save(w, out, "key-echo.png");
    shown = true;
    QTest::keyClick(&w.dialog(), Qt::Key_Q);
  };
  w.run([&] { next(0); }, 100);
  require(shown && !w.guardFired(), "keyecho.asm did not end on Q");
}

void reference(const QString& out) {
  Window w;
  showTab(w, EmulatorDlg::kReferenceTab);
  save(w, out, "reference.png");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: guide_screenshots OUTPUT_FOLDER EXAMPLES_FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  const QString examples = QString::fromLocal8Bit(argv[2]);
  firstProgram(out);
  assemblyError(out);
  breakAtLine(out, examples);
  interrupt(out, examples);
  keyEcho(out, examples);
  reference(out);
  return failed ? 1 : 0;
}
