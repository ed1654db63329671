#include "app/SourceFile.h"

#include <QFile>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace tavrin {

namespace {

QString describe(std::errc code) {
  return QString::fromStdString(std::make_error_code(code).message());
}

// Why the path is not a file of at most `most` bytes, or an empty text when it is one.
QString unsuitable(const QString& path, qint64 most, const QString& limit, qint64& size) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path native(QFile::encodeName(path).toStdString());
  const fs::file_status status = fs::status(native, ec);
  if (status.type() == fs::file_type::not_found) return describe(std::errc::no_such_file_or_directory);
  if (ec) return QString::fromStdString(ec.message());
  if (status.type() == fs::file_type::directory) return describe(std::errc::is_a_directory);
  if (status.type() != fs::file_type::regular) return QStringLiteral("Not a regular file");
  const auto bytes = fs::file_size(native, ec);
  if (ec) return QString::fromStdString(ec.message());
  size = static_cast<qint64>(bytes);
  if (size > most) return QStringLiteral("The file has %1 bytes; %2").arg(size).arg(limit);
  return {};
}

}  // namespace

std::optional<QByteArray> readFileBytes(const QString& path, qint64 most, const QString& limit, QString& error) {
  qint64 size = 0;
  error = unsuitable(path, most, limit, size);
  if (!error.isEmpty()) return std::nullopt;

  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    error = file.errorString();
    return std::nullopt;
  }
  // Never more than the limit, even if the file grew since its size was taken.
  QByteArray bytes = file.read(most + 1);
  if (file.error() != QFileDevice::NoError) {
    error = file.errorString();
    return std::nullopt;
  }
  if (bytes.size() > most) {
    error = QStringLiteral("The file grew beyond %1 bytes while it was read").arg(most);
    return std::nullopt;
  }
  return bytes;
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
