#pragma once

// Reading and writing the editor's source files, with the causes of failures in words.
//
// A file is read whole. Files the editor could not work with are refused before they
// reach it: anything but a regular file, a file above kMaxSourceBytes, and a text with
// a line above kMaxLineLength characters (the editor lays out a line at every keystroke,
// so a line of a megabyte would make each keystroke take a second).

#include <QByteArray>
#include <QString>

#include <optional>

#include "app/FileText.h"
#include "io/Limits.h"

namespace tavrin {

inline constexpr qint64 kMaxSourceBytes = static_cast<qint64>(io::kMostSourceBytes);
inline constexpr qsizetype kMaxLineLength = 16384;

struct LoadedFile {
  EditorText text;
  qint64 bytesRead = 0;  // the file's length, the bytes after a zero byte included
};

// The whole file, or none with the cause in `error`: anything but a regular file is refused
// without waiting on it, and so is a file of more than `most` bytes, with `limit` saying
// what takes at most that. Only one byte more than `most` is ever read.
std::optional<QByteArray> readFileBytes(const QString& path, qint64 most, const QString& limit, QString& error);

// The file's text, or none with the cause in `error`.
std::optional<LoadedFile> readSourceFile(const QString& path, QString& error);

// Writes `bytes` as the whole file: a new file or an existing one replaced only once the
// new contents are complete. False with the cause in `error`.
bool writeSourceFile(const QString& path, const QByteArray& bytes, QString& error);

}  // namespace tavrin
