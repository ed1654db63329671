// The loops of the CPU core for the M6800 (Batch.h).

#include "emulator/BatchLoop.h"

namespace tavrin::batch {

template BatchResult run<CpuModel::M6800, NoJournal>(MachineState&, std::uint64_t, const Plan&, NoJournal);
template BatchResult run<CpuModel::M6800, HistoryJournal>(MachineState&, std::uint64_t, const Plan&, HistoryJournal);
template std::uint16_t executeOne<CpuModel::M6800>(MachineState&);

}  // namespace tavrin::batch
