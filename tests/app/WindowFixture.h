#pragma once

// The main window as a test drives it: controls found by their numbers, programs typed
// or pasted into the editor, buttons clicked with the mouse, and the file dialogs and
// the question whether to save changes answered without a modal dialog (Discard unless
// the test says otherwise). Qt's own settings (the file dialogs keep some) go to
// its test folder, never to the user's.
//
// The window's Run goes on in its own ticks after the click or key that began it has
// been handled. So that a test can read what a Run left, the input that begins a Run
// returns when the Run has ended: the fixture takes the window's events until then (the
// Run's ticks, and whatever the test sends meanwhile from timers). A test that acts
// during a Run the way a user does, between ticks, turns that off (waitsForRuns).

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>

#include "app/ControlIds.h"
#include "app/EmulatorDlg.h"
#include "app/FileDialogs.h"
#include "app/Readout.h"
#include "app/ViewPane.h"
#include "controls/ConvertEdit.h"
#include "controls/LineNumberEdit.h"

namespace tavrin::test {

// Answers the window's file questions from the test.
class ScriptedFileDialogs : public FileDialogs {
 public:
  QString openPath;
  QString savePath;
  QString exercisePath;
  QString boardPath;
  QString offeredSavePath;  // what Save pre-filled
  QStringList errors;
  // The answer to "Save changes to NAME?", and the names it was asked for.
  SaveChoice saveAnswer = SaveChoice::Discard;
  QStringList saveQuestions;

  QString openFileName(QWidget*) override { return openPath; }
  QString saveFileName(QWidget*, const QString& initialPath) override {
    offeredSavePath = initialPath;
    return savePath;
  }
  QString openExerciseName(QWidget*) override { return exercisePath; }
  QString openBoardName(QWidget*) override { return boardPath; }
  void showFileError(QWidget*, const QString& message) override { errors << message; }
  SaveChoice askSaveChanges(QWidget*, const QString& name) override {
    saveQuestions << name;
    return saveAnswer;
  }
};

// A temporary folder of a test's own and the files it writes there.
class TestFolder {
 public:
  [[nodiscard]] bool isValid() const { return dir_.isValid(); }
  [[nodiscard]] QString path(const QString& name) const { return dir_.filePath(name); }
  // Writes `bytes` into the file `name` and returns its path.
  QString file(const QString& name, const QByteArray& bytes) const {
    const QString at = path(name);
    QFile out(at);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(at));
    return at;
  }

 private:
  QTemporaryDir dir_;
};

class Window {
 public:
  Window() : dialog_((QStandardPaths::setTestModeEnabled(true), std::make_unique<EmulatorDlg>())) {
    auto dialogs = std::make_unique<ScriptedFileDialogs>();
    files_ = dialogs.get();
    dialog_->setFileDialogs(std::move(dialogs));
    QObject::connect(dialog_.get(), &EmulatorDlg::runningChanged, dialog_.get(), [this](bool running) {
      if (running) waitForRunEnd();
    });
    dialog_->setWindowModality(Qt::ApplicationModal);  // as the program runs it
    dialog_->show();
    if (!QTest::qWaitForWindowExposed(dialog_.get())) qFatal("the window was not shown");
    dialog_->activateWindow();
    if (!QTest::qWaitForWindowActive(dialog_.get())) qFatal("the window was not activated");
  }

  EmulatorDlg& dialog() { return *dialog_; }
  const MachineState& machine() const { return dialog_->machine(); }
  ScriptedFileDialogs& files() { return *files_; }

  template <class T = QWidget>
  T* control(int id) {
    T* widget = dialog_->findChild<T*>(QString::number(id));
    if (widget == nullptr) qFatal("control %d is missing", id);
    return widget;
  }

  LineNumberEdit* editor() { return control<LineNumberEdit>(kSourceEditor); }
  ViewPane* pane() { return control<ViewPane>(kViewPane); }
  QString output() { return control<QPlainTextEdit>(kOutputPane)->toPlainText(); }
  QString readout(int id) { return control<Readout>(id)->text(); }
  QString address() { return readout(kAddressLabel); }

  void click(int id) { QTest::mouseClick(control<QAbstractButton>(id), Qt::LeftButton); }

  // Drops the file at `path` onto the middle of the window, as a file manager would.
  void drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at(dialog_->width() / 2.0, dialog_->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog_.get(), &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog_.get(), &dropped);
  }

  // Types text into the editor key by key (a tab as the Tab key, a line feed as Enter).
  void type(const QString& text) {
    editor()->setFocus();
    for (const QChar c : text) {
      if (c == u'\n') QTest::keyClick(editor(), Qt::Key_Return);
      else if (c == u'\t') QTest::keyClick(editor(), Qt::Key_Tab);
      else QTest::keyClicks(editor(), QString(c));
    }
  }

  // Puts the editor's caret at the start of `line` (0-based), the focus in the editor.
  void caretTo(int line) {
    editor()->setFocus();
    editor()->setTextCursor(QTextCursor(editor()->document()->findBlockByNumber(line)));
  }

  // Clicks a tab of the tab strip, as a user does.
  void selectTab(int tab) {
    QTabBar* bar = control<QTabWidget>(kTabStrip)->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
  }

  // Puts text in at the editor's caret in one piece, as a paste does.
  void paste(const QString& text) {
    editor()->setFocus();
    editor()->insertPlainText(text);
  }

  // Chooses an entry of a drop-down list with the keyboard, as a user may.
  void choose(int id, int index) {
    auto* box = control<QComboBox>(id);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
  }

  // Selects the break condition and types its value.
  void breakAt(int condition, const QString& value) {
    choose(kBreakAtBox, condition);
    auto* edit = control<ConvertEdit>(kBreakValue);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, value);
  }

  // Presses Run and returns when the Run has ended; `during` runs from inside the Run loop
  // once `afterMs` have passed and at least `afterInstructions` have executed (so that a
  // test that needs progress does not depend on how busy the machine is). A last timer
  // presses Stop, so that a Run that a fault keeps going still ends.
  void run(std::function<void()> during = {}, int afterMs = 20, std::uint64_t afterInstructions = 0) {
    QElapsedTimer started;
    started.start();
    QTimer pending;
    pending.setInterval(1);
    QObject::connect(&pending, &QTimer::timeout, dialog_.get(), [&] {
      if (started.elapsed() < afterMs || dialog_->executedInstructions() < afterInstructions) return;
      pending.stop();
      during();
    });
    if (during) pending.start();
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, dialog_.get(), [this] {
      guardFired_ = true;
      click(kStopButton);
    });
    guardFired_ = false;
    guard.start(10000);
    click(kRunButton);
  }
  [[nodiscard]] bool guardFired() const { return guardFired_; }

  // Whether the input that begins a Run returns only when the Run has ended (the default).
  void waitsForRuns(bool wait) { waitsForRuns_ = wait; }

  // Takes the window's events until its Run has ended (at once when none is going on).
  void waitForRunEnd() {
    if (!waitsForRuns_ || waiting_ || !dialog_->isRunning()) return;
    waiting_ = true;
    QEventLoop loop;
    QObject::connect(dialog_.get(), &EmulatorDlg::runningChanged, &loop, [&loop](bool running) {
      if (!running) loop.quit();
    });
    if (dialog_->isRunning()) loop.exec();
    waiting_ = false;
  }

 private:
  std::unique_ptr<EmulatorDlg> dialog_;
  ScriptedFileDialogs* files_ = nullptr;
  bool guardFired_ = false;
  bool waitsForRuns_ = true;
  bool waiting_ = false;
};

// The editor's text with LF line breaks.
inline QString editorText(LineNumberEdit* editor) { return editor->toPlainText(); }

}  // namespace tavrin::test
