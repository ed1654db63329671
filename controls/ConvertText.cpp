#include "controls/ConvertText.h"

#include <limits>

namespace tavrin::convert_text {

namespace {

bool isHexDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
}

bool isX(QChar c) { return c == u'x' || c == u'X'; }

int digitValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  return -1;
}

// The longest run of digits of `base` from `from`, saturating at 32 bits.
std::uint32_t readRun(QStringView text, qsizetype from, unsigned base) {
  std::uint64_t result = 0;
  for (qsizetype i = from; i < text.size(); ++i) {
    const int digit = digitValue(text[i]);
    if (digit < 0 || static_cast<unsigned>(digit) >= base) break;
    result = result * base + static_cast<unsigned>(digit);
    if (result > std::numeric_limits<std::uint32_t>::max())
      return std::numeric_limits<std::uint32_t>::max();
  }
  return static_cast<std::uint32_t>(result);
}

}  // namespace

bool isPrefixed(QStringView text) { return text.size() >= 2 && isX(text[1]); }

bool hasLeadingZero(QStringView text) { return !text.isEmpty() && text[0] == u'0'; }

bool looksHexadecimal(QStringView text) {
  if (text.startsWith(u"0x")) return true;
  for (const QChar c : text) {
    if (c >= u'A' && c <= u'F') return true;
  }
  return false;
}

std::optional<QChar> typed(QStringView text, int start, int end, QChar c) {
  bool mayBeX = true;
  if (isPrefixed(text)) {
    if (start <= 1 && end <= 1) return std::nullopt;  // before or inside the prefix
    mayBeX = start <= 1;  // the selection takes the 'x' with it
  }
  if (mayBeX && start == 1 && isX(c) && hasLeadingZero(text)) return QChar(u'x');
  const char16_t u = c.unicode();
  if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F')) return c;
  if (u >= u'a' && u <= u'f') return QChar(static_cast<char16_t>(u - u'a' + u'A'));
  return std::nullopt;
}

bool backspaceRefused(QStringView text, int /*start*/, int end) {
  return isPrefixed(text) && hasLeadingZero(text) && end == 1;
}

bool deleteRefused(QStringView text, int start, int end) {
  return isPrefixed(text) && start == 0 && end <= 1;
}

bool cutRefused(QStringView text, int start, int end) {
  return isPrefixed(text) && start == 0 && end == 1;
}

bool pastable(QStringView pasted, QStringView text, int start, int end) {
  const bool prefixed = isPrefixed(text);
  if (prefixed && end <= 1) return false;
  qsizetype from = 0;
  if (pasted.size() >= 2 && pasted[0] == u'0' && isX(pasted[1])) {
    // A pasted prefix must land at the start and replace any prefix already there.
    if (start != 0 || (prefixed && end < 2)) return false;
    from = 2;
  }
  if (!pasted.isEmpty() && isX(pasted[0])) {
    if (!(hasLeadingZero(text) && start == 1 && end >= 1)) return false;
    from += 1;
  }
  for (qsizetype i = from; i < pasted.size(); ++i) {
    if (!isHexDigit(pasted[i])) return false;
  }
  return true;
}

QString normalised(QStringView pasted) {
  QString result;
  result.reserve(pasted.size());
  for (const QChar c : pasted) {
    const char16_t u = c.unicode();
    if (isX(c)) result += u'x';
    else if (u >= u'a' && u <= u'z') result += QChar(static_cast<char16_t>(u - u'a' + u'A'));
    else result += c;
  }
  return result;
}

std::optional<QString> normalisedClipboard(QStringView clipboard) {
  for (const QChar c : clipboard) {
    if (!isHexDigit(c) && !isX(c)) return std::nullopt;
  }
  QString result = normalised(clipboard);
  if (result == clipboard) return std::nullopt;
  return result;
}

std::uint32_t value(QStringView text, bool hexLooking) {
  if (hexLooking) return readRun(text, text.startsWith(u"0x") ? 2 : 0, 16);
  return readRun(text, 0, 10);
}

QString converted(QStringView text, bool hexLooking) {
  if (hexLooking) return QString::number(value(text, true));
  return QStringLiteral("0x") + QString::number(value(text, false), 16).toUpper();
}

}  // namespace tavrin::convert_text
