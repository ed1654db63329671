// The program-file commands: Load, Save, a file dropped onto the window, and Clear.
// A file that cannot be read or written gets a message naming it and the cause, and the
// editor keeps its text. During a Run, Load (once its file is chosen), a drop and Clear
// end the Run first, as Esc would, and then replace the program; Save and a Load whose
// dialog is cancelled leave the Run going on after their dialog.
//
// Closing the window, Load, a drop and Clear ask first whether to save a source that
// changed since it was loaded or saved; Cancel leaves everything as it was. The title
// names the file and carries the modified mark while the source differs from it.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>

#include "app/BoardViews.h"
#include "app/EmulatorDlg.h"
#include "app/FileDialogs.h"
#include "app/RecordFile.h"
#include "app/SavedSource.h"
#include "app/SourceFile.h"
#include "app/SyntaxBox.h"
#include "controls/LineNumberEdit.h"
#include "views/ProgrammingReference.h"
#include "workbench/Workbench.h"

namespace tavrin {

void EmulatorDlg::showFileError(const QString& action, const QString& path, const QString& cause) {
  const NormalCursor pointer(this);
  fileDialogs_->showFileError(
      this, QStringLiteral("The file could not be %1:\n%2\n\n%3.")
                .arg(action, QDir::toNativeSeparators(path), cause));
}

void EmulatorDlg::initFiles() {
  savedSource_ = new SavedSource(editor_->document(), this);
  connect(savedSource_, &SavedSource::changedChanged, this, &EmulatorDlg::showTitle);
  showTitle();
}

QString EmulatorDlg::shownFileName() const {
  return filePath_.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(filePath_).fileName();
}

void EmulatorDlg::showTitle() {
  // A window with no file and nothing typed shows the program's caption alone.
  const bool changed = savedSource_->changed();
  if (filePath_.isEmpty() && !changed) {
    setWindowTitle(caption());
  } else {
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(shownFileName(), caption()));
  }
  setWindowModified(changed);
}

bool EmulatorDlg::maySetSourceAside() {
  if (!savedSource_->changed()) return true;
  const QString name = shownFileName();
  const FileDialogs::SaveChoice choice = [&] {
    const NormalCursor pointer(this);
    return fileDialogs_->askSaveChanges(this, name);
  }();
  switch (choice) {
    case FileDialogs::SaveChoice::Save: return saveSource();
    case FileDialogs::SaveChoice::Discard: return true;
    default: return false;
  }
}

std::optional<qint64> EmulatorDlg::readIntoSource(const QString& path) {
  QString cause;
  const std::optional<LoadedFile> loaded = readSourceFile(path, cause);
  if (!loaded) {
    showFileError(QStringLiteral("opened"), path, cause);
    return std::nullopt;
  }
  filePath_ = path;
  syntaxBox_->recallFor(path);
  fileFormat_ = loaded->text.format;
  setSourceText(loaded->text.text);
  savedSource_->markSaved(loaded->text.text);
  showTitle();
  return loaded->bytesRead;
}

void EmulatorDlg::onLoad() {
  if (!maySetSourceAside()) return;
  const QString path = [this] {
    const NormalCursor pointer(this);
    return fileDialogs_->openFileName(this);
  }();
  if (path.isEmpty()) return;
  endRun();
  loadFile(path);
}

bool EmulatorDlg::loadFile(const QString& path) {
  if (isRecordFile(path)) return loadRecords(path);
  if (!readIntoSource(path)) return false;
  updateData(false);
  // The next Step or Run assembles the new text.
  setSourceModified(true);
  afterSourceReplaced();
  return true;
}

void EmulatorDlg::loadDroppedFile(const QString& path) {
  if (isRecordFile(path)) {
    loadRecords(path);
    return;
  }
  const std::optional<qint64> bytes = readIntoSource(path);
  if (!bytes) return;
  outputText_ = QStringLiteral("%1 file open, %2 chars read\r\n")
                    .arg(QDir::toNativeSeparators(path))
                    .arg(*bytes);
  updateData(false);
  setSourceModified(true);
  afterSourceReplaced();
}

bool EmulatorDlg::loadRecords(const QString& path) {
  QString cause;
  const std::optional<RecordProgram> program = readRecordFile(path, cause);
  if (!program) {
    showFileError(QStringLiteral("loaded"), path, cause);
    return false;
  }
  // The editor names what memory holds; it is no source of the file, so Save asks for a
  // name, and Step and Run leave memory alone until the editor changes.
  filePath_.clear();
  fileFormat_ = {};
  setSourceText(program->editorLine);
  savedSource_->markSaved(program->editorLine);
  showTitle();
  debugger_.loadImage(std::span<const std::uint8_t, 0x10000>(program->memory.data(), 0x10000));
  if (program->startAddress) state_->PC = *program->startAddress;
  workbench_->adoptLoadedMemory();
  outputText_ = program->report;
  updateData(false);
  setSourceModified(false);
  afterAssembly(true);
  renderMemory();
  return true;
}

void EmulatorDlg::onSave() { saveSource(); }

bool EmulatorDlg::saveSource() {
  const QString path = [this] {
    const NormalCursor pointer(this);
    return fileDialogs_->saveFileName(this, filePath_);
  }();
  if (path.isEmpty()) return false;
  filePath_ = path;
  updateData(true);
  TextFormat format = fileFormat_;
  const QByteArray bytes = encodeFileText(sourceText_, format);
  QString cause;
  if (!writeSourceFile(path, bytes, cause)) {
    showTitle();
    showFileError(QStringLiteral("saved"), path, cause);
    return false;
  }
  fileFormat_ = format;
  boards_->programSaved(path);
  savedSource_->markSaved(sourceText_);
  showTitle();
  // Saving is not assembling: the document's modified mark stays as it was.
  return true;
}

void EmulatorDlg::onClear() {
  if (!maySetSourceAside()) return;
  endRun();
  filePath_.clear();
  fileFormat_ = {};
  setSourceText({});
  savedSource_->markSaved({});
  showTitle();
  viewText_.clear();
  debugger_.clearProgram();  // the screen and the input ports with it
  state_->reset();           // the registers from the empty vectors, the banner on the screen
  afterProgramCleared();
  switch (currentTab()) {
    case kDisplayTab:
      renderDisplay();
      break;
    case kReferenceTab:
      setViewScrollRange(kReferenceScrollMaximum, referenceScrollPage(paneRows()));
      showReference(0);
      break;
    default:
      renderMemory();
      break;
  }
  updateData(false);
  // The output pane goes on; the next Step or Run assembles the new text.
  setSourceModified(true);
}

}  // namespace tavrin
