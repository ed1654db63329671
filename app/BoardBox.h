#pragma once

// The box that chooses the board the machine is: the built-in boards (the teaching board
// first, the default), then any board file chosen before, then "Other board file…",
// which asks for a .toml file. An entry's value is what findBoard() takes: a built-in
// board's name, or a board file's path.
//
// The choice belongs to the program's file, as the Syntax box's does: the box keeps it
// under the file's path in the program's settings, and the window takes it again when
// the file is loaded. Closed, the box shows the board's short name ("6800-kit"); the list
// gives each built-in board's description in its tooltip.

#include <QHash>
#include <QString>

#include "app/ShortNameBox.h"

class QSettings;

namespace tavrin {

class BoardBox : public ShortNameBox {
  Q_OBJECT

 public:
  explicit BoardBox(QWidget* parent);

  // The value of the entry chosen ("teaching", "6800-kit", "/course/lab.toml").
  [[nodiscard]] QString choice() const;
  // Shows the entry of `value`, adding one for a board file not listed yet; a board
  // file's entry is named after its board, `boardName`, when given.
  void setChoice(const QString& value, const QString& boardName = {});
  // The entry that asks for a board file.
  [[nodiscard]] bool isOtherFileEntry(int index) const;

  // Keeps `value` as the board of the file at `path` (the teaching board is the default
  // and is not kept; an unnamed text keeps nothing).
  void rememberFor(const QString& path, const QString& value);
  // The board kept for the file at `path`; empty for a file without one.
  [[nodiscard]] QString recallFor(const QString& path) const;

  void save(QSettings& settings) const;
  void restore(const QSettings& settings);

  [[nodiscard]] QString shownText() const override;

  static inline const QString kTeaching = QStringLiteral("teaching");
  // A board file's path made absolute; a built-in board's name as it is.
  [[nodiscard]] static QString normalised(const QString& value);

 private:
  void addFileEntry(const QString& path);

  QHash<QString, QString> choices_;  // absolute path of a program -> board name or file
};

}  // namespace tavrin
