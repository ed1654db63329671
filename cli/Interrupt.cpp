#include "cli/Interrupt.h"

#include <signal.h>

namespace tavrin::cli {

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

extern "C" void onInterrupt(int) {
  if (interrupted.exchange(true)) {
    // Nobody took the first one: the process does not listen, so let SIGINT end it.
    signal(SIGINT, SIG_DFL);
    raise(SIGINT);
  }
}

}  // namespace

std::atomic<bool>& interruptFlag() { return interrupted; }

void catchInterrupts() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // reading the console's commands goes on
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace tavrin::cli
