#pragma once

// A small, strict XML reader for the tests of the JUnit report: elements, attributes,
// character data, the five predefined entities and character references, an XML
// declaration. It refuses what a real parser refuses in such a document (mismatched or
// unclosed tags, a raw '<' or '&' in text, an attribute given twice, a character XML 1.0
// does not allow, bytes that are no UTF-8), so a report it reads is well-formed.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::test {

struct XmlElement {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::vector<XmlElement> children;
  std::string text;  // the character data directly inside, entities resolved

  [[nodiscard]] std::vector<const XmlElement*> all(std::string_view childName) const {
    std::vector<const XmlElement*> out;
    for (const XmlElement& c : children) {
      if (c.name == childName) out.push_back(&c);
    }
    return out;
  }
  [[nodiscard]] std::string attribute(const std::string& key) const {
    const auto it = attributes.find(key);
    return it == attributes.end() ? std::string() : it->second;
  }
};

class MiniXml {
 public:
  // The root element, or none with error() saying why.
  static std::optional<XmlElement> parse(std::string_view text, std::string* error = nullptr) {
    MiniXml reader(text);
    std::optional<XmlElement> root = reader.document();
    if (!root && error) *error = reader.error_ + " at byte " + std::to_string(reader.at_);
    return root;
  }

 private:
  explicit MiniXml(std::string_view text) : text_(text) {}

  bool fail(const char* why) {
    if (error_.empty()) error_ = why;
    return false;
  }

  bool starts(std::string_view s) const { return text_.substr(at_, s.size()) == s; }
  void spaces() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) ++at_;
  }

  static bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.' || c == ':';
  }

  bool name(std::string& out) {
    const std::size_t start = at_;
    while (at_ < text_.size() && nameChar(text_[at_])) ++at_;
    out = std::string(text_.substr(start, at_ - start));
    return !out.empty() || fail("a name expected");
  }

  // One UTF-8 character that XML allows, appended to out.
  bool character(std::string& out) {
    const auto b = static_cast<unsigned char>(text_[at_]);
    int length = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3 : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
    if (length == 0 || at_ + static_cast<std::size_t>(length) > text_.size()) return fail("no UTF-8");
    std::uint32_t cp = length == 1 ? b : b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text_[at_ + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) return fail("no UTF-8");
      cp = cp << 6 | (c & 0x3F);
    }
    const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
    if (!allowed) return fail("a character XML does not allow");
    out.append(text_.substr(at_, static_cast<std::size_t>(length)));
    at_ += static_cast<std::size_t>(length);
    return true;
  }

  bool reference(std::string& out) {
    const std::size_t semicolon = text_.find(';', at_);
    if (semicolon == std::string_view::npos) return fail("an unterminated reference");
    const std::string_view ref = text_.substr(at_ + 1, semicolon - at_ - 1);
    at_ = semicolon + 1;
    if (ref == "amp") out += '&';
    else if (ref == "lt") out += '<';
    else if (ref == "gt") out += '>';
    else if (ref == "quot") out += '"';
    else if (ref == "apos") out += '\'';
    else if (ref.size() > 1 && ref[0] == '#') {
      const bool hex = ref[1] == 'x';
      const std::uint32_t cp = static_cast<std::uint32_t>(std::stoul(std::string(ref.substr(hex ? 2 : 1)), nullptr, hex ? 16 : 10));
      if (!(cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp < 0x80))) return fail("an unexpected character reference");
      out += static_cast<char>(cp);
    } else {
      return fail("an unknown entity");
    }
    return true;
  }

  bool attributeValue(std::string& out) {
    if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return fail("a quoted value expected");
    const char quote = text_[at_++];
    while (at_ < text_.size() && text_[at_] != quote) {
      if (text_[at_] == '<') return fail("'<' in an attribute");
      if (text_[at_] == '&') {
        if (!reference(out)) return false;
      } else if (!character(out)) {
        return false;
      }
    }
    if (at_ >= text_.size()) return fail("an unterminated attribute");
    ++at_;
    return true;
  }

  bool element(XmlElement& e, int depth) {
    if (depth > 64) return fail("too deep");
    if (!starts("<")) return fail("'<' expected");
    ++at_;
    if (!name(e.name)) return false;
    for (;;) {
      spaces();
      if (starts("/>")) {
        at_ += 2;
        return true;
      }
      if (starts(">")) {
        ++at_;
        break;
      }
      std::string key;
      std::string value;
      if (!name(key)) return false;
      spaces();
      if (!starts("=")) return fail("'=' expected");
      ++at_;
      spaces();
      if (!attributeValue(value)) return false;
      if (!e.attributes.emplace(key, value).second) return fail("an attribute given twice");
    }
    for (;;) {
      if (at_ >= text_.size()) return fail("an unclosed element");
      if (starts("</")) {
        at_ += 2;
        std::string closing;
        if (!name(closing)) return false;
        if (closing != e.name) return fail("a mismatched closing tag");
        spaces();
        if (!starts(">")) return fail("'>' expected");
        ++at_;
        return true;
      }
      if (starts("<")) {
        e.children.emplace_back();
        if (!element(e.children.back(), depth + 1)) return false;
      } else if (starts("&")) {
        if (!reference(e.text)) return false;
      } else if (starts(">")) {
        // Allowed by XML, but this writer escapes it; a raw one means a fault.
        return fail("a raw '>' in text");
      } else if (!character(e.text)) {
        return false;
      }
    }
  }

  std::optional<XmlElement> document() {
    if (starts("<?xml")) {
      const std::size_t end = text_.find("?>", at_);
      if (end == std::string_view::npos) return fail("an unterminated declaration"), std::nullopt;
      at_ = end + 2;
    }
    spaces();
    XmlElement root;
    if (!element(root, 0)) return std::nullopt;
    spaces();
    if (at_ != text_.size()) return fail("text after the root element"), std::nullopt;
    return root;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace tavrin::test
