// The base converter's keypad: digits keyed in the current base, converted into the base
// of the button pressed, each conversion one line in the output pane.

#include "app/EmulatorDlg.h"
#include "controls/HoverButton.h"

namespace tavrin {

void EmulatorDlg::onKeypadDigit(char digit) {
  updateData(true);
  appendOutput(QString::fromStdString(converter_.keypadDigit(digit)));
  updateData(false);
}

void EmulatorDlg::onBaseButton(int radix) {
  updateData(true);
  appendOutput(QString::fromStdString(converter_.selectBase(radix)));
  updateData(false);
  updateKeypad();
}

void EmulatorDlg::updateKeypad() {
  for (std::size_t value = 0; value < keypad_.size(); ++value) {
    keypad_[value]->enable(converter_.keypadEnabled("0123456789abcdef"[value]));
  }
}

}  // namespace tavrin
