#include "machine/DeviceBus.h"

#include <algorithm>
#include <string>

#include "machine/MachineState.h"
#include "machine/SerialLine.h"
#include "machine/devices/DeviceKinds.h"

namespace tavrin {

Board teachingBoard() {
  Board board;
  board.name = "teaching";
  board.description = "the teaching machine: 64 KiB of RAM, the screen at $FB00, key and mouse ports at $FFF0";
  board.anyCpu = true;
  board.clockHz = 1'000'000;
  board.teachingScreen = true;
  BoardDevice screen;
  screen.kind = "teaching-screen";
  screen.name = "screen";
  screen.base = kDisplayStart;
  BoardDevice ports;
  ports.kind = "teaching-ports";
  ports.name = "ports";
  ports.base = kOtherKeyPort;
  board.devices = {screen, ports};
  return board;
}

DeviceBus::DeviceBus(const Board& board) : board_(board) {
  // Addresses no range covers: RAM on a board without ranges, else nothing.
  const Region rest = board_.ranges.empty() ? Region::Ram : Region::Unmapped;
  regions_.fill(rest);
  for (const MemoryRange& range : board_.ranges) {
    const Region region = range.kind == MemoryKind::Ram   ? Region::Ram
                          : range.kind == MemoryKind::Rom ? Region::Rom
                                                          : Region::Unmapped;
    for (unsigned a = range.first; a <= range.last; ++a) regions_[a] = region;
  }
  if (board_.devices.size() > kMostDevices) {
    error_ = "a board has at most " + std::to_string(kMostDevices) + " devices";
    regions_.fill(Region::Ram);
    return;
  }
  for (std::size_t i = 0; i < board_.devices.size(); ++i) {
    const BoardDevice& entry = board_.devices[i];
    std::unique_ptr<Device> device = makeDevice(entry, board_.clockHz, error_);
    if (device == nullptr) {
      devices_.clear();
      registerAddresses_.clear();
      regions_.fill(Region::Ram);
      deviceOf_.fill(0);
      ports_.clear();
      console_ = nullptr;
      return;
    }
    forEachDeviceAddress(entry, device->size(), [&](std::uint16_t a, std::uint16_t offset) {
      deviceOf_[a] = static_cast<std::uint8_t>(i + 1);
      offsetOf_[a] = offset;
      if (!device->inMemory()) {
        regions_[a] = Region::Device;
        registerAddresses_.push_back(a);
      }
    });
    if (entry.console && device->serial() != nullptr && console_ == nullptr) console_ = device->serial();
    for (int p = 0; p < device->portCount(); ++p) ports_.push_back({static_cast<int>(i), p});
    devices_.push_back(std::move(device));
  }
  for (unsigned a = 0; a < 0x10000; ++a) {
    std::uint8_t& flags = pages_[a >> 8];
    switch (regions_[a]) {
      case Region::Ram: break;
      case Region::Rom:
      case Region::Unmapped: flags |= kPageWrites; break;
      case Region::Device: flags |= kPageReads | kPageWrites; break;
    }
  }
  plain_ = std::all_of(pages_.begin(), pages_.end(), [](std::uint8_t f) { return f == 0; });
}

DeviceBus::~DeviceBus() = default;

Region DeviceBus::region(std::uint16_t address) const { return regions_[address]; }

DeviceBus::Hit DeviceBus::deviceAt(std::uint16_t address) const {
  if (deviceOf_[address] == 0) return {};
  return {deviceOf_[address] - 1, offsetOf_[address]};
}

std::uint8_t DeviceBus::read(MachineState& state, std::uint16_t address, std::uint64_t cycle,
                             std::uint64_t noteStep) {
  if (regions_[address] != Region::Device) return state.memory[address];
  const int index = deviceOf_[address] - 1;
  const bool noted = noteStep != 0 && note(index, noteStep);
  Device& d = *devices_[static_cast<std::size_t>(index)];
  const std::uint8_t value = d.read(offsetOf_[address], cycle);
  state.memory[address] = d.peek(offsetOf_[address], cycle);
  if (noted) dropIfUnchanged();
  return value;
}

void DeviceBus::write(MachineState& state, std::uint16_t address, std::uint8_t value, std::uint64_t cycle,
                      std::uint64_t noteStep) {
  switch (regions_[address]) {
    case Region::Ram: state.memory[address] = value; return;
    case Region::Rom:
    case Region::Unmapped: return;
    case Region::Device: break;
  }
  const int index = deviceOf_[address] - 1;
  const bool noted = noteStep != 0 && note(index, noteStep);
  Device& d = *devices_[static_cast<std::size_t>(index)];
  d.write(offsetOf_[address], value, cycle);
  state.memory[address] = d.peek(offsetOf_[address], cycle);
  if (noted) dropIfUnchanged();
}

void DeviceBus::layOut(MachineState& state) const {
  for (unsigned a = 0; a < 0x10000; ++a) {
    if (regions_[a] == Region::Unmapped) state.memory[a] = 0xFF;
  }
  for (const MemoryRange& range : board_.ranges) {
    if (range.kind != MemoryKind::Rom || range.bytes.empty()) continue;
    const std::size_t n = range.bytes.size();
    for (unsigned a = range.first; a <= range.last; ++a) state.memory[a] = range.bytes[(a - range.first) % n];
  }
  mirror(state, state.cycles);
}

void DeviceBus::mirror(MachineState& state, std::uint64_t cycle) const {
  for (const std::uint16_t a : registerAddresses_) {
    state.memory[a] = devices_[deviceOf_[a] - 1u]->peek(offsetOf_[a], cycle);
  }
}

DeviceBus::Lines DeviceBus::lines(std::uint64_t cycle) const {
  Lines lines;
  for (std::size_t i = 0; i < devices_.size(); ++i) {
    const Device& d = *devices_[i];
    if (d.irq(cycle)) (board_.devices[i].line == InterruptLine::Nmi ? lines.nmi : lines.irq) = true;
    lines.next = std::min(lines.next, d.nextEvent(cycle));
    lines.starved = lines.starved || d.starved();
  }
  return lines;
}

bool DeviceBus::canInterrupt() const {
  return std::any_of(devices_.begin(), devices_.end(), [](const auto& d) { return d->canInterrupt(); });
}


void DeviceBus::reset() {
  for (auto& d : devices_) {
    d->reset();
    if (SerialLine* line = d->serial()) line->clear();
  }
  notes_.clear();
}

std::optional<std::string> DeviceBus::registerName(std::uint16_t address) const {
  const Hit hit = deviceAt(address);
  if (hit.device < 0) return std::nullopt;
  for (const DeviceRegister& r : devices_[static_cast<std::size_t>(hit.device)]->registers()) {
    if (r.offset == hit.offset) return board_.devices[static_cast<std::size_t>(hit.device)].name + " " + std::string(r.name);
  }
  return std::nullopt;
}

bool DeviceBus::note(int device, std::uint64_t step) {
  for (std::size_t i = notes_.size(); i > firstNote_ && notes_[i - 1].step == step; --i) {
    if (notes_[i - 1].device == device) return false;
  }
  notes_.push_back({step, device, noteBytes_.size()});
  devices_[static_cast<std::size_t>(device)]->save(noteBytes_);
  return true;
}

void DeviceBus::dropIfUnchanged() {
  const Note& n = notes_.back();
  scratch_.clear();
  devices_[static_cast<std::size_t>(n.device)]->save(scratch_);
  if (std::equal(scratch_.begin(), scratch_.end(), noteBytes_.begin() + static_cast<std::ptrdiff_t>(n.at),
                 noteBytes_.end())) {
    noteBytes_.resize(n.at);
    notes_.pop_back();
  }
}

void DeviceBus::stepBack(std::uint64_t step) {
  while (notes_.size() > firstNote_ && notes_.back().step >= step) {
    const Note& n = notes_.back();
    std::span<const std::uint8_t> in(noteBytes_.data() + n.at, noteBytes_.size() - n.at);
    devices_[static_cast<std::size_t>(n.device)]->restore(in);
    noteBytes_.resize(n.at);
    notes_.pop_back();
  }
}

void DeviceBus::forgetBefore(std::uint64_t firstKept) {
  while (firstNote_ < notes_.size() && notes_[firstNote_].step < firstKept) ++firstNote_;
  // The forgotten notes' room is given back once they are most of the notes.
  if (firstNote_ > 4096 && firstNote_ * 2 > notes_.size()) {
    const std::size_t from = firstNote_ < notes_.size() ? notes_[firstNote_].at : noteBytes_.size();
    noteBytes_.erase(noteBytes_.begin(), noteBytes_.begin() + static_cast<std::ptrdiff_t>(from));
    notes_.erase(notes_.begin(), notes_.begin() + static_cast<std::ptrdiff_t>(firstNote_));
    for (Note& n : notes_) n.at -= from;
    firstNote_ = 0;
  }
}

}  // namespace tavrin
