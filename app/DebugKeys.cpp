#include "app/DebugKeys.h"

#include <array>

namespace tavrin {

namespace {

struct Binding {
  DebugCommand command;
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* name;
};

constexpr std::array kBindings = {
    Binding{DebugCommand::Run, Qt::Key_F5, Qt::NoModifier, "F5"},
    Binding{DebugCommand::Stop, Qt::Key_F5, Qt::ShiftModifier, "Shift+F5"},
    Binding{DebugCommand::Step, Qt::Key_F11, Qt::NoModifier, "F11"},
    Binding{DebugCommand::StepOver, Qt::Key_F10, Qt::NoModifier, "F10"},
    Binding{DebugCommand::StepOut, Qt::Key_F11, Qt::ShiftModifier, "Shift+F11"},
    Binding{DebugCommand::RunToCursor, Qt::Key_F10, Qt::ControlModifier, "Ctrl+F10"},
    Binding{DebugCommand::StepBack, Qt::Key_F7, Qt::NoModifier, "F7"},
    Binding{DebugCommand::ToggleBreakpoint, Qt::Key_F9, Qt::NoModifier, "F9"},
};

}  // namespace

std::optional<DebugCommand> debugCommandOf(int key, Qt::KeyboardModifiers modifiers, bool running) {
  modifiers &= ~Qt::KeypadModifier;
  for (const Binding& b : kBindings) {
    if (b.key != key || b.modifiers != modifiers) continue;
    if (running && b.command != DebugCommand::Stop) return std::nullopt;
    return b.command;
  }
  return std::nullopt;
}

const char* debugKeyName(DebugCommand command) {
  for (const Binding& b : kBindings) {
    if (b.command == command) return b.name;
  }
  return "";
}

}  // namespace tavrin
