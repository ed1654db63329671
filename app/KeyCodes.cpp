#include "app/KeyCodes.h"

#include <array>
#include <utility>

namespace tavrin {

namespace {

using KeyPair = std::pair<int, std::uint8_t>;

// Keys off the character block.
constexpr std::array kSpecialKeys = {
    KeyPair{Qt::Key_Backspace, 0x08}, KeyPair{Qt::Key_Tab, 0x09},
    KeyPair{Qt::Key_Backtab, 0x09},   KeyPair{Qt::Key_Clear, 0x0C},
    KeyPair{Qt::Key_Return, 0x0D},    KeyPair{Qt::Key_Enter, 0x0D},
    KeyPair{Qt::Key_Shift, 0x10},     KeyPair{Qt::Key_Control, 0x11},
    KeyPair{Qt::Key_Alt, 0x12},       KeyPair{Qt::Key_AltGr, 0x12},
    KeyPair{Qt::Key_Pause, 0x13},     KeyPair{Qt::Key_CapsLock, 0x14},
    KeyPair{Qt::Key_Escape, 0x1B},    KeyPair{Qt::Key_Space, 0x20},
    KeyPair{Qt::Key_PageUp, 0x21},    KeyPair{Qt::Key_PageDown, 0x22},
    KeyPair{Qt::Key_End, 0x23},       KeyPair{Qt::Key_Home, 0x24},
    KeyPair{Qt::Key_Left, 0x25},      KeyPair{Qt::Key_Up, 0x26},
    KeyPair{Qt::Key_Right, 0x27},     KeyPair{Qt::Key_Down, 0x28},
    KeyPair{Qt::Key_Select, 0x29},    KeyPair{Qt::Key_Printer, 0x2A},
    KeyPair{Qt::Key_Execute, 0x2B},   KeyPair{Qt::Key_Print, 0x2C},
    KeyPair{Qt::Key_SysReq, 0x2C},    KeyPair{Qt::Key_Insert, 0x2D},
    KeyPair{Qt::Key_Delete, 0x2E},    KeyPair{Qt::Key_Help, 0x2F},
    KeyPair{Qt::Key_Meta, 0x5B},      KeyPair{Qt::Key_Super_L, 0x5B},
    KeyPair{Qt::Key_Super_R, 0x5C},   KeyPair{Qt::Key_Menu, 0x5D},
    KeyPair{Qt::Key_Sleep, 0x5F},     KeyPair{Qt::Key_NumLock, 0x90},
    KeyPair{Qt::Key_ScrollLock, 0x91},
};

// Punctuation and shifted digits, as the keys of a US keyboard.
constexpr std::array kCharacterKeys = {
    KeyPair{Qt::Key_ParenRight, 0x30}, KeyPair{Qt::Key_Exclam, 0x31},
    KeyPair{Qt::Key_At, 0x32},         KeyPair{Qt::Key_NumberSign, 0x33},
    KeyPair{Qt::Key_Dollar, 0x34},     KeyPair{Qt::Key_Percent, 0x35},
    KeyPair{Qt::Key_AsciiCircum, 0x36}, KeyPair{Qt::Key_Ampersand, 0x37},
    KeyPair{Qt::Key_Asterisk, 0x38},   KeyPair{Qt::Key_ParenLeft, 0x39},
    KeyPair{Qt::Key_Semicolon, 0xBA},  KeyPair{Qt::Key_Colon, 0xBA},
    KeyPair{Qt::Key_Equal, 0xBB},      KeyPair{Qt::Key_Plus, 0xBB},
    KeyPair{Qt::Key_Comma, 0xBC},      KeyPair{Qt::Key_Less, 0xBC},
    KeyPair{Qt::Key_Minus, 0xBD},      KeyPair{Qt::Key_Underscore, 0xBD},
    KeyPair{Qt::Key_Period, 0xBE},     KeyPair{Qt::Key_Greater, 0xBE},
    KeyPair{Qt::Key_Slash, 0xBF},      KeyPair{Qt::Key_Question, 0xBF},
    KeyPair{Qt::Key_QuoteLeft, 0xC0},  KeyPair{Qt::Key_AsciiTilde, 0xC0},
    KeyPair{Qt::Key_BracketLeft, 0xDB}, KeyPair{Qt::Key_BraceLeft, 0xDB},
    KeyPair{Qt::Key_Backslash, 0xDC},  KeyPair{Qt::Key_Bar, 0xDC},
    KeyPair{Qt::Key_BracketRight, 0xDD}, KeyPair{Qt::Key_BraceRight, 0xDD},
    KeyPair{Qt::Key_Apostrophe, 0xDE}, KeyPair{Qt::Key_QuoteDbl, 0xDE},
};

// The keypad's own codes; its navigation keys (Num Lock off) are the ordinary ones.
constexpr std::array kKeypadKeys = {
    KeyPair{Qt::Key_Asterisk, 0x6A}, KeyPair{Qt::Key_Plus, 0x6B},
    KeyPair{Qt::Key_Minus, 0x6D},    KeyPair{Qt::Key_Period, 0x6E},
    KeyPair{Qt::Key_Comma, 0x6E},    KeyPair{Qt::Key_Slash, 0x6F},
};

template <std::size_t N>
std::optional<std::uint8_t> find(const std::array<KeyPair, N>& table, int key) {
  for (const auto& [qtKey, code] : table) {
    if (qtKey == key) return code;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::uint8_t> virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  if (modifiers.testFlag(Qt::KeypadModifier)) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
      return static_cast<std::uint8_t>(0x60 + (qtKey - Qt::Key_0));
    }
    if (const auto code = find(kKeypadKeys, qtKey)) return code;
  }
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
    return static_cast<std::uint8_t>(qtKey);
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
    return static_cast<std::uint8_t>(0x70 + (qtKey - Qt::Key_F1));
  }
  if (const auto code = find(kSpecialKeys, qtKey)) return code;
  return find(kCharacterKeys, qtKey);
}

}  // namespace tavrin
