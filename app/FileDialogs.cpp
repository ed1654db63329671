#include "app/FileDialogs.h"

#include <QFileDialog>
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
  return {QStringLiteral("Text Files (*.txt)"), QStringLiteral(" ASM Files (*.asm)"),
          QStringLiteral(" All Files (*.*)")};
}

void FileDialogs::configureOpen(QFileDialog& dialog) {
  dialog.setWindowTitle(QStringLiteral("Open"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(nameFilters());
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

QString FileDialogs::saveFileName(QWidget* parent, const QString& initialPath) {
  QFileDialog dialog(parent);
  configureSave(dialog, initialPath);
  return chosen(dialog);
}

void FileDialogs::showFileError(QWidget* parent, const QString& message) {
  QMessageBox::warning(parent, QStringLiteral("Tavrin/6811"), message);
}

}  // namespace tavrin
