#pragma once

// The memory map of a board and its devices. Each of the 256 pages of 256 bytes has two
// flags for the CPU core: whether its reads and whether its writes go through the bus
// rather than straight to memory. A page of plain RAM has neither, so the core's fast path
// is one test of a byte; ROM and unmapped pages send only writes here (memory holds their
// bytes, $FF where nothing is), device pages both. Inside a page the bus knows each byte.
//
// Memory (MachineState::memory) also holds every device register as peek() shows it, so
// that the views, which read memory, see the registers without touching them; mirror()
// brings those bytes up to date.
//
// The bus keeps notes of device states for the history: before the first access of a
// recorded step to a device, its state is saved under the step's number, and stepping back
// restores it, as the call stack's notes work.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "machine/Board.h"
#include "machine/Device.h"

namespace tavrin {

struct MachineState;
class SerialLine;

inline constexpr std::uint8_t kPageReads = 1;   // reads of the page go through the bus
inline constexpr std::uint8_t kPageWrites = 2;  // so do writes

// Where an address lies, as the memory rules see it.
enum class Region : std::uint8_t { Ram, Rom, Unmapped, Device };

class DeviceBus {
 public:
  // The map and devices of `board`; error() says what is wrong when a device kind is
  // unknown or a setting is out of range (the bus is then all RAM, without devices).
  explicit DeviceBus(const Board& board);
  DeviceBus(const DeviceBus&) = delete;
  DeviceBus& operator=(const DeviceBus&) = delete;
  ~DeviceBus();

  [[nodiscard]] const std::string& error() const { return error_; }
  static constexpr std::size_t kMostDevices = 64;
  [[nodiscard]] const Board& board() const { return board_; }
  // For the core: a flag byte per page; all zero on a board of RAM alone.
  [[nodiscard]] const std::uint8_t* pageFlags() const { return pages_.data(); }
  [[nodiscard]] bool plain() const { return plain_; }

  [[nodiscard]] Region region(std::uint16_t address) const;
  // The device at an address, with the register's offset in it.
  struct Hit {
    int device = -1;
    std::uint16_t offset = 0;
  };
  [[nodiscard]] Hit deviceAt(std::uint16_t address) const;

  // The CPU's accesses to a page with a flag: a device register through its device, ROM
  // and unmapped bytes as their rules say, RAM from memory. `noteStep` (0: none) is the
  // history's number of the step making the access.
  std::uint8_t read(MachineState& state, std::uint16_t address, std::uint64_t cycle, std::uint64_t noteStep);
  void write(MachineState& state, std::uint16_t address, std::uint8_t value, std::uint64_t cycle,
             std::uint64_t noteStep);

  // Memory as a reset of the board leaves it: ROM bytes in place, $FF where nothing is.
  void layOut(MachineState& state) const;
  // The device registers' bytes in memory as peek() shows them at `cycle`.
  void mirror(MachineState& state, std::uint64_t cycle) const;

  // One look at every device at `cycle`: the request lines on IRQ and on NMI, the earliest
  // cycle after it at which a line may rise without an access, and whether the program
  // waits for input that will not come.
  struct Lines {
    bool irq = false;
    bool nmi = false;
    bool starved = false;
    std::uint64_t next = kNever;
  };
  [[nodiscard]] Lines lines(std::uint64_t cycle) const;
  [[nodiscard]] bool irq(std::uint64_t cycle) const { return lines(cycle).irq; }
  [[nodiscard]] std::uint64_t nextEvent(std::uint64_t cycle) const { return lines(cycle).next; }
  // Whether the NMI line, `high` now, went high since the last look (NMI is taken on its
  // edge).
  bool nmiRose(bool high) {
    const bool rose = high && !nmiHigh_;
    nmiHigh_ = high;
    return rose;
  }
  [[nodiscard]] bool canInterrupt() const;

  // Every device to its power-up state, the serial lines emptied, the notes forgotten.
  void reset();

  // --- the devices -------------------------------------------------------------------
  [[nodiscard]] int deviceCount() const { return static_cast<int>(devices_.size()); }
  [[nodiscard]] Device& device(int index) { return *devices_[static_cast<std::size_t>(index)]; }
  [[nodiscard]] const Device& device(int index) const { return *devices_[static_cast<std::size_t>(index)]; }
  [[nodiscard]] const BoardDevice& boardDevice(int index) const { return board_.devices[static_cast<std::size_t>(index)]; }
  // "console status" for an address of a device register (mirrors included).
  [[nodiscard]] std::optional<std::string> registerName(std::uint16_t address) const;
  // The console's serial line; null on a board without one.
  [[nodiscard]] SerialLine* console() const { return console_; }
  // Every parallel port of the board, in the order of the devices.
  struct PortRef {
    int device = 0;
    int index = 0;
  };
  [[nodiscard]] const std::vector<PortRef>& ports() const { return ports_; }

  // --- history -----------------------------------------------------------------------
  // Saves the device's state under `step` unless this step saved it already; whether it did.
  bool note(int device, std::uint64_t step);
  // Undoes the notes of `step` and later (the last step was undone).
  void stepBack(std::uint64_t step);
  // Forgets notes before `firstKept`.
  void forgetBefore(std::uint64_t firstKept);
  void forgetNotes() {
    notes_.clear();
    noteBytes_.clear();
    firstNote_ = 0;
  }

 private:
  // A device's saved state: noteBytes_ from `at`, up to the next note's (or the end).
  // The last note, taken before an access that changed nothing of its device, goes: a
  // program polling a status register costs the history nothing.
  void dropIfUnchanged();
  struct Note {
    std::uint64_t step;
    int device;
    std::size_t at;
  };

  Board board_;
  std::string error_;
  std::vector<std::unique_ptr<Device>> devices_;
  std::array<std::uint8_t, 256> pages_{};
  std::array<Region, 0x10000> regions_{};
  // The device of each address (index + 1; 0: none) and the register's offset in it.
  std::array<std::uint8_t, 0x10000> deviceOf_{};
  std::array<std::uint16_t, 0x10000> offsetOf_{};
  std::vector<std::uint16_t> registerAddresses_;  // of the devices on the bus, mirrors included
  SerialLine* console_ = nullptr;
  std::vector<PortRef> ports_;
  // The notes from firstNote_ on, in the order taken; their states one after another in
  // noteBytes_, from the first note's `at` (the bytes before it are forgotten).
  std::vector<Note> notes_;
  std::vector<std::uint8_t> noteBytes_;
  std::size_t firstNote_ = 0;
  std::vector<std::uint8_t> scratch_;
  bool plain_ = true;
  bool nmiHigh_ = false;
};

}  // namespace tavrin
