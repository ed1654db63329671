#include "emulator/CpuCore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "emulator/Batch.h"

namespace tavrin {

namespace {

constexpr std::size_t kBreakpointWords = 0x10000 / 64;

// The map of a batch without stops: never written.
const std::uint8_t* noStops() {
  static const std::vector<std::uint8_t> none(0x10000, 0);
  return none.data();
}

}  // namespace

const std::uint8_t* CpuCore::stopMap(const BatchStops& stops) {
  if (stops.breakpoints == nullptr && !stops.programEnd) return noStops();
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
  if (!stopMap_.empty() && sameBreakpoints && end == mapEnd_) return stopMap_.data();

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
  mapEnd_ = end;
  return stopMap_.data();
}

BatchResult CpuCore::run(std::uint64_t limit, const BatchStops& stops) {
  const batch::Plan plan{stops, stopMap(stops)};
  if (s_.cpuModel == CpuModel::M6800) return batch::run<CpuModel::M6800>(s_, limit, plan, batch::NoJournal{});
  return batch::run<CpuModel::M6811>(s_, limit, plan, batch::NoJournal{});
}

BatchResult CpuCore::run(std::uint64_t limit, const BatchStops& stops, History& history) {
  const batch::Plan plan{stops, stopMap(stops)};
  if (s_.cpuModel == CpuModel::M6800) {
    return batch::run<CpuModel::M6800>(s_, limit, plan, batch::HistoryJournal(history));
  }
  return batch::run<CpuModel::M6811>(s_, limit, plan, batch::HistoryJournal(history));
}

}  // namespace tavrin
