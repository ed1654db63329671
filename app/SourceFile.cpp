#include "app/SourceFile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <string>

#include "io/BoundedRead.h"

namespace tavrin {

std::optional<QByteArray> readFileBytes(const QString& path, qint64 most, const QString& limit, QString& error) {
  const std::string words = limit.toStdString();
  const io::Limit bound{static_cast<std::size_t>(std::max<qint64>(most, 0)), words};
  const io::ReadResult read = io::readFile(QFile::encodeName(path).toStdString(), bound);
  if (!read.ok()) {
    error = QString::fromStdString(read.cause);
    return std::nullopt;
  }
  return QByteArray(read.bytes.data(), static_cast<qsizetype>(read.bytes.size()));
}

std::optional<LoadedFile> readSourceFile(const QString& path, QString& error) {
  const std::optional<QByteArray> read = readFileBytes(
      path, kMaxSourceBytes, QStringLiteral("the editor takes files of at most %1 bytes").arg(kMaxSourceBytes), error);
  if (!read) return std::nullopt;
  const QByteArray& bytes = *read;

  LoadedFile loaded{decodeFileText(bytes), bytes.size()};
  if (const qsizetype longest = longestLine(loaded.text.text); longest > kMaxLineLength) {
    error = QStringLiteral("A line of the file has %1 characters; the editor takes lines of "
                           "at most %2 characters")
                .arg(longest)
                .arg(kMaxLineLength);
    return std::nullopt;
  }
  return loaded;
}

bool writeSourceFile(const QString& path, const QByteArray& bytes, QString& error) {
  QSaveFile file(path);
  // Where no new file can be made beside it (a folder without write permission), the
  // existing file is written in place.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  if (file.write(bytes) != bytes.size() || !file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace tavrin
