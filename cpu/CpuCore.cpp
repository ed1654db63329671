#include "cpu/CpuCore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <type_traits>
#include <vector>

#include "cpu/Batch.h"
#include "machine/DeviceBus.h"

namespace tavrin {

void batch::noteAccess(Side& side, std::uint16_t address, std::uint8_t before, std::uint8_t value, bool write,
                       std::uint16_t pc) {
  const std::uint8_t bits = side.watching.map[address];
  if ((bits & (write ? kWatchWrite : kWatchRead)) == 0) return;  // Memory Changed's byte
  if ((side.events & kWatchEvent) != 0 && (!write || side.watch.write)) return;
  side.watch = {address, pc, before, value, write, side.inEntry};
  side.events |= kWatchEvent;
}

bool batch::lookAtDevices(Side& side, std::uint8_t& pending, std::uint64_t cycles) {
  const DeviceBus::Lines lines = side.bus->lines(cycles);
  pending = lines.irq ? u8(pending | kDeviceIrq) : u8(pending & ~kDeviceIrq);
  if (side.bus->nmiRose(lines.nmi)) pending |= kNmiPending;
  side.deadline = lines.next;
  return lines.starved;
}

namespace {

bool afterBusAccess(batch::Side& side, std::uint64_t cycles) {
  const std::uint8_t before = side.pending;
  const std::uint64_t deadline = side.deadline;
  if (batch::lookAtDevices(side, side.pending, cycles)) side.events |= batch::kStarvedEvent;
  return side.pending != before || side.deadline < deadline || (side.events & batch::kStarvedEvent) != 0;
}

}  // namespace

batch::BusAccess batch::busRead(Side& side, std::uint16_t address, std::uint64_t cycles, std::uint64_t step) {
  const std::uint8_t value = side.bus->read(*side.state, address, cycles, step);
  return {value, afterBusAccess(side, cycles)};
}

bool batch::busWrite(Side& side, std::uint16_t address, std::uint8_t value, std::uint64_t cycles, std::uint64_t step) {
  side.bus->write(*side.state, address, value, cycles, step);
  return afterBusAccess(side, cycles);
}

namespace {

constexpr std::size_t kBreakpointWords = 0x10000 / 64;

// The map of a batch without stops: never written.
const std::uint8_t* noStops() {
  static const std::vector<std::uint8_t> none(0x10000, 0);
  return none.data();
}

}  // namespace

const std::uint8_t* CpuCore::stopMap(const BatchStops& stops, bool own) {
  if (stops.breakpoints == nullptr && !stops.programEnd && stops.returns.empty() && !own) return noStops();
  const int end = stops.programEnd ? s_.programEnd : -1;
  const bool sameVersion = stops.breakpointsVersion != 0 && stops.breakpoints == mapSource_ &&
                           stops.breakpointsVersion == mapVersion_;
  const bool sameBreakpoints =
      stops.breakpoints == nullptr
          ? mapBreakpoints_.empty()
          : sameVersion || (mapBreakpoints_.size() == kBreakpointWords &&
                            std::equal(mapBreakpoints_.begin(), mapBreakpoints_.end(), stops.breakpoints));
  mapSource_ = stops.breakpoints;
  mapVersion_ = stops.breakpointsVersion;
  if (!stopMap_.empty() && sameBreakpoints && end == mapEnd_ && stops.returns == mapReturns_ &&
      s_.devices == mapBus_) {
    return stopMap_.data();
  }

  stopMap_.assign(0x10000, 0);
  mapBreakpoints_.clear();
  if (stops.breakpoints != nullptr) {
    mapBreakpoints_.assign(stops.breakpoints, stops.breakpoints + kBreakpointWords);
    for (std::size_t word = 0; word < kBreakpointWords; ++word) {
      for (std::uint64_t bits = stops.breakpoints[word]; bits != 0; bits &= bits - 1) {
        stopMap_[word * 64 + static_cast<unsigned>(std::countr_zero(bits))] = 1;
      }
    }
  }
  if (end >= 0) std::fill(stopMap_.begin() + end, stopMap_.end(), 1);
  // A call into the board's ROM (the monitor's routines) is no end of the program.
  if (end >= 0 && s_.devices != nullptr && !s_.devices->plain()) {
    for (unsigned a = static_cast<unsigned>(end); a < 0x10000; ++a) {
      if (s_.devices->region(static_cast<std::uint16_t>(a)) == Region::Rom) stopMap_[a] = 0;
    }
  }
  mapEnd_ = end;
  mapBus_ = s_.devices;
  for (const std::uint16_t a : stops.returns) stopMap_[a] = 1;
  mapReturns_ = stops.returns;
  return stopMap_.data();
}

const std::uint8_t* CpuCore::watchMap(const BatchStops& stops, bool changed) {
  static const std::vector<Watchpoint> kNone;
  const std::vector<Watchpoint>& watchpoints = stops.watchpoints != nullptr ? *stops.watchpoints : kNone;
  if (watchMap_.empty() || watchpoints != mapWatchpoints_) {
    watchMap_.assign(0x10000, 0);
    for (const Watchpoint& w : watchpoints) {
      const std::uint8_t bits = static_cast<std::uint8_t>(
          ((static_cast<unsigned>(w.access) & static_cast<unsigned>(WatchAccess::Write)) != 0 ? batch::kWatchWrite : 0) |
          ((static_cast<unsigned>(w.access) & static_cast<unsigned>(WatchAccess::Read)) != 0 ? batch::kWatchRead : 0));
      for (std::uint32_t a = w.first; a < std::min<std::uint32_t>(0x10000, std::uint32_t{w.first} + w.length); ++a) {
        watchMap_[a] |= bits;
      }
    }
    mapWatchpoints_ = watchpoints;
    mapChanged_ = -1;
  }
  const int at = changed ? stops.breakAt.value : -1;
  if (at != mapChanged_) {
    if (mapChanged_ >= 0) watchMap_[static_cast<std::size_t>(mapChanged_)] &= static_cast<std::uint8_t>(~batch::kWatchChanged);
    if (at >= 0) watchMap_[static_cast<std::size_t>(at)] |= batch::kWatchChanged;
    mapChanged_ = at;
  }
  return watchMap_.data();
}

template <class Batch>
BatchResult CpuCore::planned(const BatchStops& stops, Batch batch) {
  // A condition on PC alone holds only at its addresses: they join the stop map for the
  // batch, so that the batch need not test the condition after every instruction. With a
  // target the batch tests after every instruction anyway. A condition on a register or
  // memory, and any watchpoint, take the watching loop.
  const BreakCondition condition = stops.breakAt.condition;
  const bool noTarget = stops.target.kind == BatchTarget::Kind::None;
  const bool onPc = (condition == BreakCondition::PcAddress || condition == BreakCondition::ProgramLine) && noTarget;
  const bool inLoop = condition >= BreakCondition::SpAddress && condition <= BreakCondition::MemoryChanged && noTarget;
  const bool watched = stops.watchpoints != nullptr && !stops.watchpoints->empty();
  if (inLoop || watched) {
    batch::Plan plan{stops, stopMap(stops, false), false, inLoop, {}};
    plan.watching.map = watchMap(stops, inLoop && condition == BreakCondition::MemoryChanged);
    if (inLoop) {
      const std::uint32_t v = stops.breakAt.value;
      if (condition == BreakCondition::AccumulatorA) plan.watching.a = v;
      if (condition == BreakCondition::AccumulatorB) plan.watching.b = v;
      if (condition == BreakCondition::XRegister) plan.watching.x = v;
      if (condition == BreakCondition::SpAddress) plan.watching.sp = v;
    }
    const bool reads = watched && std::any_of(stops.watchpoints->begin(), stops.watchpoints->end(), [](const Watchpoint& w) {
      return (static_cast<unsigned>(w.access) & static_cast<unsigned>(WatchAccess::Read)) != 0;
    });
    if (reads) return batch(plan, std::integral_constant<batch::Watch, batch::Watch::Accesses>{});
    return batch(plan, std::integral_constant<batch::Watch, batch::Watch::Writes>{});
  }
  if (!onPc) return batch(batch::Plan{stops, stopMap(stops, false), false}, std::integral_constant<batch::Watch, batch::Watch::None>{});

  std::uint8_t* const map = const_cast<std::uint8_t*>(stopMap(stops, true));  // stopMap_ itself
  marked_.clear();
  auto mark = [&](std::uint16_t address) {
    if (map[address] != 0) return;
    map[address] = 1;
    marked_.push_back(address);
  };
  const std::uint16_t v = stops.breakAt.value;
  if (condition == BreakCondition::PcAddress) {
    mark(v);
  } else if (v != 0) {
    for (unsigned a = 0; a < 0x10000; ++a) {
      if (s_.lineMap[a] == static_cast<std::uint32_t>(v - 1)) mark(static_cast<std::uint16_t>(a));
    }
  }
  const BatchResult result = batch(batch::Plan{stops, map, true}, std::integral_constant<batch::Watch, batch::Watch::None>{});
  for (std::uint16_t address : marked_) map[address] = 0;
  return result;
}

namespace {

// The loop of the machine's model.
template <batch::Watch Watched, class Journal>
BatchResult runModel(MachineState& s, std::uint64_t limit, const batch::Plan& plan, Journal journal, CallStack& calls) {
  // The exact models have no loop for writes alone: the one that watches every access does it.
  constexpr batch::Watch kExact = Watched == batch::Watch::Writes ? batch::Watch::Accesses : Watched;
  switch (s.cpuModel) {
    case CpuModel::M6800: return batch::run<CpuModel::M6800, Journal, Watched>(s, limit, plan, journal, calls);
    case CpuModel::MC6800: return batch::run<CpuModel::MC6800, Journal, kExact>(s, limit, plan, journal, calls);
    case CpuModel::MC68HC11: return batch::run<CpuModel::MC68HC11, Journal, kExact>(s, limit, plan, journal, calls);
    case CpuModel::M6811: break;
  }
  return batch::run<CpuModel::M6811, Journal, Watched>(s, limit, plan, journal, calls);
}

}  // namespace

BatchResult CpuCore::run(std::uint64_t limit, const BatchStops& stops) {
  return planned(stops, [&]<batch::Watch Watched>(const batch::Plan& plan, std::integral_constant<batch::Watch, Watched>) {
    return runModel<Watched>(s_, limit, plan, batch::NoJournal{}, calls_);
  });
}

BatchResult CpuCore::run(std::uint64_t limit, const BatchStops& stops, History& history) {
  return planned(stops, [&]<batch::Watch Watched>(const batch::Plan& plan, std::integral_constant<batch::Watch, Watched>) {
    return runModel<Watched>(s_, limit, plan, batch::HistoryJournal(history), calls_);
  });
}

}  // namespace tavrin
