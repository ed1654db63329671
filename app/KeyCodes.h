#pragma once

// The key ports of the emulated machine hold Windows virtual-key codes, the codes the
// teaching programs were written for: letters as their upper-case codes whether or not
// Shift is held, digits 0x30-0x39, the numeric keypad 0x60-0x6F, arrows 0x25-0x28,
// F1-F24 0x70-0x87, Enter 0x0D, Shift 0x10, the punctuation keys 0xBA-0xDE, and so on.
// Qt reports the character a key produced, so a shifted punctuation or digit key is
// taken back to its unshifted key as a US keyboard has it ('!' is the key 1, 0x31).

#include <QKeyEvent>

#include <cstdint>
#include <optional>

namespace tavrin {

inline constexpr std::uint8_t kVkReturn = 0x0D;
inline constexpr std::uint8_t kVkEscape = 0x1B;

// The virtual-key code of a Qt key, or none for a key that has none (a letter with a
// diacritic, a media key). The keypad modifier selects the keypad codes.
std::optional<std::uint8_t> virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

inline std::optional<std::uint8_t> virtualKeyCode(const QKeyEvent& event) {
  return virtualKeyCode(event.key(), event.modifiers());
}

}  // namespace tavrin
