#pragma once

// How a source file's bytes become the editor's text and back, so that a file loaded
// and saved unchanged is the same file byte for byte.
//
// - The text ends at the file's first zero byte.
// - Encoding: UTF-8 when the bytes are valid UTF-8, Latin-1 otherwise. Latin-1 maps
//   every byte to one character, so any file without a zero byte survives.
// - Line breaks: CR LF when every line feed of the file follows a carriage return,
//   LF otherwise (and for a new text). The editor holds LF alone; every carriage return
//   that is not part of the file's line breaks is shown as the mark U+240D ("␍") and
//   written back as the byte 0x0D.
// - The assembler reads the text as bytes in the file's encoding, lines ending in LF.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string>
#include <string_view>

namespace tavrin {

enum class TextEncoding { Utf8, Latin1 };
enum class LineBreak { Lf, CrLf };

struct TextFormat {
  TextEncoding encoding = TextEncoding::Utf8;
  LineBreak lineBreak = LineBreak::Lf;
  bool operator==(const TextFormat&) const = default;
};

inline constexpr char16_t kCarriageReturnMark = u'\u240D';

struct EditorText {
  QString text;
  TextFormat format;
};

EditorText decodeFileText(QByteArrayView bytes);

// The file's bytes for the editor's text. A text that Latin-1 cannot hold (the user
// typed a character beyond it) is written as UTF-8, and `format` says so afterwards.
QByteArray encodeFileText(const QString& text, TextFormat& format);

// The bytes the assembler reads. Characters Latin-1 cannot hold become '?'.
std::string assemblerSource(const QString& text, TextEncoding encoding);

// A text the assembler wrote (its messages quote source bytes), for the output pane.
QString fromAssemblerText(std::string_view bytes, TextEncoding encoding);

// The length of the longest line, in characters.
qsizetype longestLine(const QString& text);

}  // namespace tavrin
