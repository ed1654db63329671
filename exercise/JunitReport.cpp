#include <cstdint>

#include "exercise/Report.h"

namespace tavrin::exercise {

namespace {

// The code point of the UTF-8 sequence at text[i], advancing i past it; U+FFFD for a
// byte that starts no valid sequence (the byte alone is consumed).
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = byte(i);
  int length = 0;
  char32_t cp = 0;
  if (first < 0x80) {
    ++i;
    return first;
  } else if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
    cp = first & 0x1F;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    cp = first & 0x0F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    cp = first & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  if (i + static_cast<std::size_t>(length) > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char c = byte(i + static_cast<std::size_t>(k));
    if ((c & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = cp << 6 | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are no characters.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return 0xFFFD;
  }
  i += static_cast<std::size_t>(length);
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | cp >> 6));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | cp >> 12));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | cp >> 18));
    out.push_back(static_cast<char>(0x80 | (cp >> 12 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp >> 6 & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Text as XML character data or an attribute value: markup escaped, bytes that are no
// UTF-8 and characters XML 1.0 does not allow replaced by U+FFFD.
std::string xml(std::string_view text, bool attribute = false) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = nextCodePoint(text, i);
    const bool allowed = cp == 0x09 || cp == 0x0A || cp == 0x0D || (cp >= 0x20 && cp <= 0xD7FF) ||
                         (cp >= 0xE000 && cp <= 0xFFFD) || cp >= 0x10000;
    if (!allowed) cp = 0xFFFD;
    switch (cp) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      case '\n': out += attribute ? "&#10;" : "\n"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += attribute ? "&#9;" : "\t"; break;
      default: appendUtf8(out, cp);
    }
  }
  return out;
}

std::string attr(std::string_view name, std::string_view value) {
  return " " + std::string(name) + "=\"" + xml(value, true) + "\"";
}

}  // namespace

JunitWriter::JunitWriter(const Exercise& exercise, std::string_view exerciseName)
    : title_(exercise.title.empty() ? exerciseName : std::string_view(exercise.title)) {}

void JunitWriter::programStarts(const ProgramResult&) { program_.clear(); }

void JunitWriter::caseDone(const ProgramResult& program, const CaseResult& c) {
  std::string out = "    <testcase" + attr("name", c.name) + attr("classname", program.name);
  if (c.passed) {
    program_.add(out + "/>\n");
    return;
  }
  std::string text;
  for (const std::string& d : c.differences) text += (text.empty() ? "" : "\n") + d;
  out += ">\n      <failure" + attr("message", c.differences.empty() ? "failed" : c.differences.front()) +
         attr("type", program.error.empty() ? "difference" : "program") + ">" + xml(text) + "</failure>\n";
  out += "    </testcase>\n";
  program_.add(out);
}

void JunitWriter::programDone(const ProgramResult& program, const ProgramSummary& summary) {
  tests_ += summary.total;
  failures_ += summary.total - summary.passed;
  body_.add("  <testsuite" + attr("name", program.name) + attr("tests", std::to_string(summary.total)) +
            attr("failures", std::to_string(summary.total - summary.passed)) + attr("errors", "0") +
            attr("skipped", "0") + ">\n");
  // The program's cases join the suites: through the spool's file when they are many.
  program_.each([&](std::string_view text) { body_.add(text); });
  program_.clear();
  if (!program.warnings.empty()) {
    std::string text;
    for (const std::string& w : program.warnings) text += "warning: " + w + "\n";
    body_.add("    <system-err>" + xml(text) + "</system-err>\n");
  }
  body_.add("  </testsuite>\n");
}

void JunitWriter::finish(std::ostream& out) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out << "<testsuites" + attr("name", title_) + attr("tests", std::to_string(tests_)) +
             attr("failures", std::to_string(failures_)) + attr("errors", "0") + ">\n";
  body_.copyTo(out);
  out << "</testsuites>\n";
}

std::string junitReport(const Exercise& exercise, std::string_view exerciseName,
                        const std::vector<ProgramResult>& results) {
  return reportOf(JunitWriter(exercise, exerciseName), results);
}

}  // namespace tavrin::exercise
