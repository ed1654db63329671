#include "debugger/StepBackOnce.h"

#include <algorithm>

#include "debugger/Debugger.h"

namespace tavrin {

bool isPortStore(const ChangeSet& change) {
  return change.registers == 0 && change.flags == 0 && !change.bytes.empty() &&
         std::all_of(change.bytes.begin(), change.bytes.end(),
                     [](std::uint16_t a) { return a >= kOtherKeyPort && a <= kMouseRowPort; });
}

bool stepBackOnce(Debugger& debugger) {
  bool undone = false;
  for (;;) {
    const bool portStore = isPortStore(debugger.lastChange());
    if (!debugger.stepBack()) return undone;
    undone = true;
    if (!portStore) return true;
  }
}

}  // namespace tavrin
