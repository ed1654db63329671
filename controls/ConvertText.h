#pragma once

// The rules of the value edit (ConvertEdit) over its text, kept apart from the widget:
// which texts look hexadecimal, what typing and pasting may change, how the text reads as
// a number and how it is rewritten in the other base.
//
// `text` is the edit's text; `start` and `end` (start <= end) are its selection, or both
// the caret position when nothing is selected. A text is "prefixed" when its second
// character is 'x' or 'X', and has a "leading zero" when its first character is '0'.

#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace tavrin::convert_text {

[[nodiscard]] bool isPrefixed(QStringView text);
[[nodiscard]] bool hasLeadingZero(QStringView text);

// Begins with "0x" (lower-case x) or holds a capital A to F.
[[nodiscard]] bool looksHexadecimal(QStringView text);

// The character a typed printable character `c` becomes, or nothing if typing it is
// refused: hexadecimal digits pass (a-f become A-F), an 'x' is accepted only right after a
// leading zero, and nothing may be typed before or inside a "0x" prefix.
[[nodiscard]] std::optional<QChar> typed(QStringView text, int start, int end, QChar c);

// Keys that would break the "0x" prefix by removing only its zero.
[[nodiscard]] bool backspaceRefused(QStringView text, int start, int end);
[[nodiscard]] bool deleteRefused(QStringView text, int start, int end);
[[nodiscard]] bool cutRefused(QStringView text, int start, int end);

// Whether `pasted` may replace the selection: hexadecimal digits, with a "0x" prefix only
// at the start of the text and an 'x' only right after a leading zero.
[[nodiscard]] bool pastable(QStringView pasted, QStringView text, int start, int end);

// `pasted` as it is inserted: letters in upper case, 'X' as 'x'.
[[nodiscard]] QString normalised(QStringView pasted);

// The clipboard text that the menu's editing commands leave behind: the normalised form of
// a text made only of hexadecimal digits and 'x'/'X'. Any other text is not a number this
// edit could take and is left alone (nothing is returned), as is a text already normal.
[[nodiscard]] std::optional<QString> normalisedClipboard(QStringView clipboard);

// The number the text shows, in hexadecimal when `hexLooking` (after a leading "0x"),
// otherwise in decimal: the longest run of digits at that point, 0 if there is none, and
// 0xFFFFFFFF for a number that does not fit in 32 bits.
[[nodiscard]] std::uint32_t value(QStringView text, bool hexLooking);

// The text in the other base: a hexadecimal-looking one as plain decimal ("255"), any
// other as "0x" and capital hexadecimal digits without leading zeros ("0xFF").
[[nodiscard]] QString converted(QStringView text, bool hexLooking);

}  // namespace tavrin::convert_text
