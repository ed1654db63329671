#pragma once

// The bytes a terminal would send for a text typed on the command line (--serial-in TEXT)
// or at the console (send TEXT): the characters as they are, with escapes for what a
// command line cannot hold. `\n` (and a line break itself) is Enter, which a terminal
// sends as CR; `\xNN` is the byte NN (two hexadecimal digits); `\\` is a backslash.

#include <optional>
#include <string>
#include <string_view>

namespace tavrin::cli {

// The bytes of `text`, or none with `error` saying what is wrong ("\q is no escape (\n,
// \xNN or \\)", "\x4 needs two hexadecimal digits").
std::optional<std::string> serialBytesOf(std::string_view text, std::string& error);

// Bytes read from a file or standard input as they are, each line break (LF, or CR LF)
// sent as the CR of Enter.
std::string serialBytesOfLines(std::string_view text);

// What the program sent, for a terminal: its CR LF and lone CR line breaks as LF, other
// bytes as they are.
std::string serialForTerminal(std::string_view sent);

}  // namespace tavrin::cli
