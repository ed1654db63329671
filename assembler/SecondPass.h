#pragma once

// The second pass: replays the record stream, reads each operand's value from the
// symbol table, computes the branch offsets and writes the program, the line map and
// the listing into the machine.

#include <vector>

#include "assembler/Assembler.h"
#include "assembler/Diagnostics.h"
#include "assembler/Records.h"
#include "assembler/SymbolTable.h"
#include "machine/MachineState.h"

namespace tavrin {

// False after a branch offset out of range: the output text then holds that report
// alone. Sets programEnd to the address after the last record unless an End line set
// it.
bool writeProgram(const RecordStream& records, const SymbolTable& symbols, MachineState& state,
                  Diagnostics& diagnostics, std::vector<ListingLine>& listing);

}  // namespace tavrin
