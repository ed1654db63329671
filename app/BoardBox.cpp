#include "app/BoardBox.h"

#include <QFileInfo>
#include <QSettings>

#include "board/BoardRegistry.h"

namespace tavrin {

namespace {

const QString kChoicesKey = QStringLiteral("boardOfFiles");
// Enough for a course's files; beyond it a new choice forgets an arbitrary old one.
constexpr int kMostFiles = 500;
// The entry's value, and whether it is a board file's path.
constexpr int kValueRole = Qt::UserRole;
constexpr int kShortRole = Qt::UserRole + 1;  // a board file's board name
constexpr int kOtherRole = Qt::UserRole + 2;

QString absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

bool namesFile(const QString& value) {
  return value.endsWith(QLatin1String(".toml"), Qt::CaseInsensitive) || value.contains(u'/');
}

}  // namespace

BoardBox::BoardBox(QWidget* parent) : ShortNameBox(parent) {
  for (const board::BoardSummary& board : board::builtInBoards()) {
    const QString name = QString::fromStdString(board.name);
    addItem(name, name);
    setItemData(count() - 1, QString::fromStdString(board.description), Qt::ToolTipRole);
  }
  addItem(QStringLiteral("Other board file…"));
  setItemData(count() - 1, true, kOtherRole);
  setItemData(count() - 1, QStringLiteral("A board described in a .toml file of your own"), Qt::ToolTipRole);
  setToolTip(QStringLiteral("The board the program runs on: its memory, devices and monitor"));
}

QString BoardBox::normalised(const QString& value) { return namesFile(value) ? absolute(value) : value; }

QString BoardBox::choice() const {
  const QString value = currentData(kValueRole).toString();
  return value.isEmpty() ? kTeaching : value;
}

bool BoardBox::isOtherFileEntry(int index) const { return itemData(index, kOtherRole).toBool(); }

void BoardBox::addFileEntry(const QString& path) {
  // Board files go before the entry that asks for one.
  insertItem(count() - 1, QFileInfo(path).fileName(), path);
  setItemData(count() - 2, path, Qt::ToolTipRole);
}

void BoardBox::setChoice(const QString& value, const QString& boardName) {
  const QString wanted = namesFile(value) ? absolute(value) : value;
  int index = findData(wanted, kValueRole);
  if (index < 0 && namesFile(value)) {
    addFileEntry(wanted);
    index = count() - 2;
  }
  if (index < 0) return;
  // A board file's entry names its board, once known, beside the file.
  if (namesFile(value) && !boardName.isEmpty()) {
    setItemText(index, QStringLiteral("%1 (%2)").arg(boardName, QFileInfo(wanted).fileName()));
    setItemData(index, boardName, kShortRole);
  }
  setCurrentIndex(index);
}

void BoardBox::rememberFor(const QString& path, const QString& value) {
  if (path.isEmpty()) return;
  if (value.isEmpty() || value == kTeaching) {
    choices_.remove(absolute(path));
    return;
  }
  if (choices_.size() >= kMostFiles && !choices_.contains(absolute(path))) choices_.erase(choices_.begin());
  choices_.insert(absolute(path), value);
}

QString BoardBox::recallFor(const QString& path) const {
  return path.isEmpty() ? QString() : choices_.value(absolute(path));
}

void BoardBox::save(QSettings& settings) const {
  QVariantMap map;
  for (auto it = choices_.begin(); it != choices_.end(); ++it) map.insert(it.key(), it.value());
  settings.setValue(kChoicesKey, map);
}

void BoardBox::restore(const QSettings& settings) {
  choices_.clear();
  const QVariantMap map = settings.value(kChoicesKey).toMap();
  for (auto it = map.begin(); it != map.end() && choices_.size() < kMostFiles; ++it) {
    const QString value = it.value().toString();
    if (!value.isEmpty() && value != kTeaching) choices_.insert(it.key(), value);
  }
}

QString BoardBox::shownText() const {
  // A board file by its board's name, or its file's without the folder and the ending.
  if (!namesFile(choice())) return currentText();
  const QString name = currentData(kShortRole).toString();
  return name.isEmpty() ? QFileInfo(choice()).completeBaseName() : name;
}

}  // namespace tavrin
