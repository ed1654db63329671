#include "cli/SerialText.h"

namespace tavrin::cli {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> serialBytesOf(std::string_view text, std::string& error) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      out.push_back('\r');
      continue;
    }
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    if (i + 1 == text.size()) {
      error = "a \\ at the end starts no escape (\\n, \\xNN or \\\\)";
      return std::nullopt;
    }
    const char e = text[++i];
    if (e == 'n') {
      out.push_back('\r');
    } else if (e == '\\') {
      out.push_back('\\');
    } else if (e == 'x') {
      const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
      if (high < 0 || low < 0) {
        error = "\\x needs two hexadecimal digits (\\x0D)";
        return std::nullopt;
      }
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      error = std::string("\\") + e + " is no escape (\\n, \\xNN or \\\\)";
      return std::nullopt;
    }
  }
  return out;
}

std::string serialBytesOfLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CR LF is one Enter
    out.push_back(text[i] == '\n' ? '\r' : text[i]);
  }
  return out;
}

std::string serialForTerminal(std::string_view sent) {
  std::string out;
  out.reserve(sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    if (sent[i] == '\r') {
      if (i + 1 < sent.size() && sent[i + 1] == '\n') continue;
      out.push_back('\n');
    } else {
      out.push_back(sent[i]);
    }
  }
  return out;
}

}  // namespace tavrin::cli
