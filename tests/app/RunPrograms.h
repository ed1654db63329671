#pragma once

// Programs that the tests of the Watch Run and of the Fast Run both run.

#include <QString>

namespace tavrin::test {

// Runs until it is stopped, with A = 0x42 all along.
inline const QString kForever = QStringLiteral(
    "\t.org $100\n"
    "start\tldaa #$42\n"
    "loop\tinx\n"
    "\tbra loop\n"
    "\t.setw $FFFE,start\n");

// Waits for input, then stores the port it names at 0x0040 and the other at 0x0041.
inline QString waitThenStore(const char* first, const char* second) {
  return QStringLiteral("\t.org $100\nstart\twai\n\tldaa %1\n\tstaa $40\n\tldaa %2\n\tstaa $41\n"
                        "\t.setw $FFFE,start\n")
      .arg(QLatin1String(first), QLatin1String(second));
}

}  // namespace tavrin::test
