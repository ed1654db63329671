#pragma once

// Breakpoints set on source lines, as the editor's breakpoint strip shows them. A line
// holds code when the last assembly put an instruction there (the line map names the
// line at its first byte); a breakpoint on any other line (a comment, a label alone, a
// directive, data) stays in the editor but never stops a Run.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavrin {

class Debugger;

// The 0-based lines of the last assembly that hold an instruction, ascending.
std::vector<int> instructionLines(const Debugger& debugger);

// The address of the instruction assembled from `line`, or none.
std::optional<std::uint16_t> instructionAddressOfLine(const Debugger& debugger, int line);

// The debugger's breakpoints become those of `lines` that hold an instruction; returns
// how many that is.
std::size_t setLineBreakpoints(Debugger& debugger, std::span<const int> lines);

// Where Run to Cursor goes from the caret's line: the instruction of that line, or of
// the first line after it that has one; none past the program's last instruction.
std::optional<std::uint16_t> runToLineAddress(const Debugger& debugger, int line);

}  // namespace tavrin
