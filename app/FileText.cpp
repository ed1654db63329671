#include "app/FileText.h"

#include <QStringDecoder>

#include <algorithm>

namespace tavrin {

namespace {

LineBreak lineBreakOf(const QString& text) {
  qsizetype pairs = 0;
  qsizetype loneFeeds = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\n') continue;
    if (i > 0 && text[i - 1] == u'\r') ++pairs;
    else ++loneFeeds;
  }
  return pairs > 0 && loneFeeds == 0 ? LineBreak::CrLf : LineBreak::Lf;
}

// The editor's form: LF line breaks, other carriage returns as the mark.
QString toEditorForm(const QString& text, LineBreak lineBreak) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != u'\r') {
      out.append(c);
    } else if (lineBreak == LineBreak::CrLf && i + 1 < text.size() && text[i + 1] == u'\n') {
      // The pair's line feed follows on the next round.
    } else {
      out.append(QChar(kCarriageReturnMark));
    }
  }
  return out;
}

QString restoreCarriageReturns(const QString& text, LineBreak lineBreak) {
  QString out;
  out.reserve(text.size() + (lineBreak == LineBreak::CrLf ? text.count(u'\n') : 0));
  for (const QChar c : text) {
    if (c == QChar(kCarriageReturnMark)) {
      out.append(u'\r');
    } else if (c == u'\n' && lineBreak == LineBreak::CrLf) {
      out.append(u"\r\n");
    } else {
      out.append(c);
    }
  }
  return out;
}

bool fitsLatin1(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

}  // namespace

EditorText decodeFileText(QByteArrayView bytes) {
  const qsizetype zero = bytes.indexOf('\0');
  if (zero >= 0) bytes = bytes.first(zero);

  EditorText result;
  // Keep a byte-order mark as a character, so that it is written back.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) {
    text = QString::fromLatin1(bytes);
    result.format.encoding = TextEncoding::Latin1;
  }
  result.format.lineBreak = lineBreakOf(text);
  result.text = toEditorForm(text, result.format.lineBreak);
  return result;
}

QByteArray encodeFileText(const QString& text, TextFormat& format) {
  const QString fileText = restoreCarriageReturns(text, format.lineBreak);
  if (format.encoding == TextEncoding::Latin1 && fitsLatin1(fileText)) return fileText.toLatin1();
  format.encoding = TextEncoding::Utf8;
  return fileText.toUtf8();
}

std::string assemblerSource(const QString& text, TextEncoding encoding) {
  const QString withReturns = restoreCarriageReturns(text, LineBreak::Lf);
  const QByteArray bytes =
      encoding == TextEncoding::Latin1 ? withReturns.toLatin1() : withReturns.toUtf8();
  return bytes.toStdString();
}

QString fromAssemblerText(std::string_view bytes, TextEncoding encoding) {
  const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return encoding == TextEncoding::Latin1 ? QString::fromLatin1(view) : QString::fromUtf8(view);
}

qsizetype longestLine(const QString& text) {
  qsizetype longest = 0;
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0) end = text.size();
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return longest;
}

}  // namespace tavrin
