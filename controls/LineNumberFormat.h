#pragma once

// The format of the numbers in the editor's margin: printf-style text with exactly one
// integer conversion, such as "%04i" (0001) or "%5d". The conversion takes the flags
// '-', '+', ' ', '0' and '#', an optional width and an optional precision; "%%" is a
// percent sign and every other character is copied as it stands. Anything else (no
// conversion, two conversions, a string conversion, a length modifier) is refused, so a
// bad format is reported instead of being handed to the C library.

#include <QString>

#include <optional>
#include <utility>

namespace tavrin {

class LineNumberFormat {
 public:
  // Five digits with leading zeros, "%05i".
  LineNumberFormat();

  [[nodiscard]] static std::optional<LineNumberFormat> parse(const QString& format);

  [[nodiscard]] QString text() const { return text_; }
  [[nodiscard]] QString apply(int number) const;

 private:
  explicit LineNumberFormat(QString text) : text_(std::move(text)) {}

  QString text_;
  QString before_;  // literal text before and after the conversion, "%%" resolved
  QString after_;
  bool leftAlign_ = false;
  bool zeroPad_ = false;
  bool plusSign_ = false;
  bool spaceSign_ = false;
  int width_ = 0;
  int precision_ = -1;  // -1: none given
};

}  // namespace tavrin
