#pragma once

// The modal questions of the file commands: which file to open, where to save, which
// exercise to check, and the message box for a file error. The window asks them through
// this class, so a test can answer them without a modal dialog.

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace tavrin {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;

  // The chosen path, or an empty text when the user cancelled. Saving under a name that
  // no file has yet asks first whether to create the file; No returns to the dialog.
  virtual QString openFileName(QWidget* parent);
  virtual QString saveFileName(QWidget* parent, const QString& initialPath);
  // The exercise file that "Check Exercise..." checks the program against.
  virtual QString openExerciseName(QWidget* parent);
  // The board file that the Board box's "Other board file…" chooses.
  virtual QString openBoardName(QWidget* parent);
  // The question before a new file is created: true for Yes.
  virtual bool confirmCreate(QWidget* parent, const QString& path);
  // A warning box naming the file and the cause.
  virtual void showFileError(QWidget* parent, const QString& message);
  // Before the editor's changed source is closed or replaced: "Save changes to NAME?"
  // with Save, Discard and Cancel (Escape and the close button are Cancel).
  enum class SaveChoice { Save, Discard, Cancel };
  virtual SaveChoice askSaveChanges(QWidget* parent, const QString& name);

  // "Assembly Sources (*.asm *.s *.a11 *.src)" first, then text files and all files.
  static QStringList nameFilters();
  // Load's filters: the same, with the Motorola S-record files it also reads.
  static QStringList openNameFilters();
  static inline const QString kDefaultSuffix = QStringLiteral("asm");
  // The settings of the two dialogs: the filters, the default suffix, an existing file
  // to open; for saving, the current path pre-filled and a question before an existing
  // file is replaced (the one before a new file is created is saveFileName's).
  static void configureOpen(QFileDialog& dialog);
  static void configureSave(QFileDialog& dialog, const QString& initialPath);
  // "Exercise Files (*.toml)", " All Files (*.*)", an existing file.
  static void configureOpenExercise(QFileDialog& dialog);
  // "Board Files (*.toml)", "All Files (*)", an existing file.
  static void configureOpenBoard(QFileDialog& dialog);
};

}  // namespace tavrin
