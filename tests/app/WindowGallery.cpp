// Not a test: renders the main window in a few typical states to PNG files, for a person
// to look at (and for the README's screenshot). Run it on a real display or on
// QT_QPA_PLATFORM=offscreen:
//   window_gallery [output folder, default /tmp]
// It writes tavrin-window-memory.png (a program loaded and stepped), -display.png (the
// program's greeting on the screen), -settings.png (Break At, converter and interrupt
// lines), -large.png (the first state in a window of 1280 x 800 pixels), and
// tavrin-about.png.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "app/AboutDlg.h"
#include "app/EmulatorDlg.h"

namespace {

const char* const kHello =
    "; hello.asm - writes a greeting on the screen\n"
    "        .org $80\n"
    "text    .str \"HELLO FROM THE 68HC11\"\n"
    "\n"
    "        .org $100\n"
    "start   ldx #text       ; X walks the text\n"
    "        ldy #$FB00      ; Y walks the screen\n"
    "next    ldaa 0,x\n"
    "        beq done        ; the zero ends the text\n"
    "        staa 0,y\n"
    "        inx\n"
    "        iny\n"
    "        bra next\n"
    "done    bra done        ; press Stop to end\n"
    "\n"
    "        .setw $FFFE,start\n";

template <class T>
T* control(tavrin::EmulatorDlg& window, int id) {
  return window.findChild<T*>(QString::number(id));
}

void save(QWidget& widget, const QString& folder, const QString& name) {
  QApplication::processEvents();
  const QString path = QDir(folder).filePath(name);
  widget.grab().save(path);
  qInfo("%s", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");

  tavrin::EmulatorDlg window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  auto* editor = control<QPlainTextEdit>(window, 1005);
  editor->setFocus();
  editor->insertPlainText(QString::fromLatin1(kHello));
  editor->moveCursor(QTextCursor::Start);
  auto* step = control<QPushButton>(window, 1001);
  for (int i = 0; i < 8; ++i) step->click();
  save(window, folder, QStringLiteral("tavrin-window-memory.png"));
  const QSize normal = window.size();
  window.resize(1280, 800);
  save(window, folder, QStringLiteral("tavrin-window-large.png"));
  window.resize(normal);

  for (int i = 0; i < 120; ++i) step->click();
  control<QTabWidget>(window, 1011)->setCurrentIndex(1);
  save(window, folder, QStringLiteral("tavrin-window-display.png"));

  auto* breakAt = control<QComboBox>(window, 1050);
  breakAt->setCurrentIndex(2);
  emit breakAt->activated(2);
  for (int id : {1017, 1021, 1015, 1032, 1026, 1034}) control<QPushButton>(window, id)->click();
  control<QPushButton>(window, 1059)->click();
  control<QTabWidget>(window, 1011)->setCurrentIndex(2);
  save(window, folder, QStringLiteral("tavrin-window-settings.png"));

  tavrin::AboutDlg about(window.windowIcon(), &window);
  about.show();
  if (!QTest::qWaitForWindowExposed(&about)) return 1;
  save(about, folder, QStringLiteral("tavrin-about.png"));
  return 0;
}
