#include "controls/LineNumberFormat.h"

namespace tavrin {

namespace {

// Widths and precisions beyond this are refused: no margin is that wide.
constexpr int kMaxField = 32;

// Reads a run of decimal digits at `i` into `value`; false if it exceeds kMaxField.
bool readField(const QString& s, qsizetype& i, int& value) {
  value = 0;
  while (i < s.size() && s[i].isDigit() && s[i].unicode() < 0x80) {
    value = value * 10 + (s[i].unicode() - '0');
    if (value > kMaxField) return false;
    ++i;
  }
  return true;
}

}  // namespace

LineNumberFormat::LineNumberFormat() : text_(QStringLiteral("%05i")), zeroPad_(true), width_(5) {}

std::optional<LineNumberFormat> LineNumberFormat::parse(const QString& format) {
  LineNumberFormat f(format);
  bool converted = false;
  for (qsizetype i = 0; i < format.size();) {
    QString& literal = converted ? f.after_ : f.before_;
    if (format[i] != u'%') {
      literal += format[i++];
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == u'%') {
      literal += u'%';
      ++i;
      continue;
    }
    if (converted) return std::nullopt;  // a second conversion
    for (; i < format.size(); ++i) {
      const char16_t c = format[i].unicode();
      if (c == u'-') f.leftAlign_ = true;
      else if (c == u'0') f.zeroPad_ = true;
      else if (c == u'+') f.plusSign_ = true;
      else if (c == u' ') f.spaceSign_ = true;
      else if (c != u'#') break;
    }
    if (!readField(format, i, f.width_)) return std::nullopt;
    if (i < format.size() && format[i] == u'.') {
      ++i;
      if (!readField(format, i, f.precision_)) return std::nullopt;
    }
    if (i >= format.size() || (format[i] != u'd' && format[i] != u'i')) return std::nullopt;
    ++i;
    converted = true;
  }
  if (!converted) return std::nullopt;
  return f;
}

QString LineNumberFormat::apply(int number) const {
  const qint64 wide = number;
  QString digits = QString::number(wide < 0 ? -wide : wide);
  if (precision_ == 0 && wide == 0) digits.clear();
  if (precision_ > digits.size()) digits = digits.rightJustified(precision_, u'0');
  const QString sign = wide < 0      ? QStringLiteral("-")
                       : plusSign_  ? QStringLiteral("+")
                       : spaceSign_ ? QStringLiteral(" ")
                                    : QString();
  QString body = sign + digits;
  const qsizetype pad = width_ - body.size();
  if (pad > 0) {
    if (leftAlign_) body += QString(pad, u' ');
    else if (zeroPad_ && precision_ < 0) body = sign + QString(pad, u'0') + digits;
    else body = QString(pad, u' ') + body;
  }
  return before_ + body + after_;
}

}  // namespace tavrin
