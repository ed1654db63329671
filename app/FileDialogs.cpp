#include "app/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace tavrin {

namespace {

QString chosen(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList files = dialog.selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

}  // namespace

QStringList FileDialogs::nameFilters() {
  return {QStringLiteral("Assembly Sources (*.asm *.s *.a11 *.src)"), QStringLiteral("Text Files (*.txt)"),
          QStringLiteral("All Files (*)")};
}

QStringList FileDialogs::openNameFilters() {
  QStringList filters = nameFilters();
  filters.insert(1, QStringLiteral("Motorola S-Records (*.s19 *.s28 *.mot)"));
  return filters;
}

void FileDialogs::configureOpen(QFileDialog& dialog) {
  dialog.setWindowTitle(QStringLiteral("Open"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(openNameFilters());
  dialog.setDefaultSuffix(kDefaultSuffix);
  dialog.setSizeGripEnabled(true);
}

void FileDialogs::configureSave(QFileDialog& dialog, const QString& initialPath) {
  dialog.setWindowTitle(QStringLiteral("Save As"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(nameFilters());
  dialog.setDefaultSuffix(kDefaultSuffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.setSizeGripEnabled(true);
  if (!initialPath.isEmpty()) dialog.selectFile(initialPath);
}

QString FileDialogs::openFileName(QWidget* parent) {
  QFileDialog dialog(parent);
  configureOpen(dialog);
  return chosen(dialog);
}

void FileDialogs::configureOpenExercise(QFileDialog& dialog) {
  dialog.setWindowTitle(QStringLiteral("Check Exercise"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("Exercise Files (*.toml)"), QStringLiteral(" All Files (*.*)")});
  dialog.setSizeGripEnabled(true);
}

QString FileDialogs::openExerciseName(QWidget* parent) {
  QFileDialog dialog(parent);
  configureOpenExercise(dialog);
  return chosen(dialog);
}

void FileDialogs::configureOpenBoard(QFileDialog& dialog) {
  dialog.setWindowTitle(QStringLiteral("Board File"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("Board Files (*.toml)"), QStringLiteral("All Files (*)")});
  dialog.setSizeGripEnabled(true);
}

QString FileDialogs::openBoardName(QWidget* parent) {
  QFileDialog dialog(parent);
  configureOpenBoard(dialog);
  return chosen(dialog);
}

QString FileDialogs::saveFileName(QWidget* parent, const QString& initialPath) {
  QFileDialog dialog(parent);
  configureSave(dialog, initialPath);
  for (;;) {
    const QString path = chosen(dialog);
    if (path.isEmpty() || QFileInfo::exists(path) || confirmCreate(parent, path)) return path;
    // No: the dialog comes back with the name, for another one or Cancel.
    dialog.selectFile(path);
  }
}

bool FileDialogs::confirmCreate(QWidget* parent, const QString& path) {
  const QString question = QStringLiteral("%1\nThis file does not exist.\n\nCreate the file?")
                               .arg(QDir::toNativeSeparators(path));
  return QMessageBox::question(parent, QStringLiteral("Save As"), question,
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

FileDialogs::SaveChoice FileDialogs::askSaveChanges(QWidget* parent, const QString& name) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Tavrin/6811"), QStringLiteral("Save changes to %1?").arg(name),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save: return SaveChoice::Save;
    case QMessageBox::Discard: return SaveChoice::Discard;
    default: return SaveChoice::Cancel;
  }
}

void FileDialogs::showFileError(QWidget* parent, const QString& message) {
  QMessageBox::warning(parent, QStringLiteral("Tavrin/6811"), message);
}

}  // namespace tavrin
