#pragma once

#include <string>

#include "machine/MachineState.h"

namespace tavrin {

// The Display tab's text: 20 lines of 54 characters read from 0xFB00, each followed by
// CR LF. Bytes 0x0E..0x7F show as themselves, every other byte as a blank, and a
// carriage return (0x0D) ends its line early, the rest of the line blank.
std::string renderDisplay(const MachineState& state);

}  // namespace tavrin
