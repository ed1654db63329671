#pragma once

// Numbers as a user types them on the command line and in the debugger console: a value
// in the assembler's notations ($1F, 0x1F, %11111, 31, 'c) or a count. A text
// that cannot be read gets a message that says why and, for a number out of range, the
// range it must lie in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin::cli {

// A value from 0 to `max`; otherwise none, with `error` set ("'zz' is not a number",
// "$12345 is too big (0 to $FFFF)").
std::optional<std::uint32_t> readValue(std::string_view text, std::uint32_t max, std::string& error);

// A whole number from `min` up, written $1F, 0x1F, %11111 or 31; otherwise none, with
// `error` set ("'-1' is not a whole number", "... is too big (at most 18446744073709551615)").
std::optional<std::uint64_t> readCount(std::string_view text, std::uint64_t min, std::string& error);

// "0 to $FFFF": the range of a value, in hexadecimal up to 0xFFFF and in decimal above.
std::string rangeText(std::uint32_t max);

}  // namespace tavrin::cli
