#pragma once

// A device on the memory map: a chip whose registers the CPU reads and writes through the
// map, once per access, at a cycle of the machine's clock. Devices keep their time
// lazily: what a register shows depends on the state the last access left and on the
// cycle of this access (a character sent some cycles ago has left the transmitter), so a
// device needs no call between accesses. Only an interrupt request needs the CPU to look
// at the right moment: nextEvent() says when the request line may rise by itself, and the
// batch ends its stretch of instructions there.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

inline constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

class SerialLine;

// A register of a device, as the Memory view names it.
struct DeviceRegister {
  std::uint16_t offset = 0;
  std::string_view name;  // "ACIA status", "PIA ORA"
};

// One parallel port as the Ports tab shows it and its switches drive it: 8 pins, each an
// output (its level driven by the chip) or an input (its level from a switch).
struct PortView {
  std::string name;             // "PIA A"
  std::uint8_t outputs = 0;     // 1: the pin is an output
  std::uint8_t levels = 0;      // the level of each pin (outputs driven, inputs as switched)
  std::uint8_t switches = 0xFF; // the switches of the inputs (an open input reads 1)
  // Control lines a switch can drive (the PIA's CA1/CB1 and, when inputs, CA2/CB2):
  // bit 0 the first line, bit 1 the second; `controlInputs` says which are inputs.
  std::uint8_t controlInputs = 0;
  std::uint8_t controlLevels = 0;
};

class Device {
 public:
  virtual ~Device() = default;

  // The bytes of registers it decodes from its base (the map repeats it in its mirrors).
  [[nodiscard]] virtual std::uint16_t size() const = 0;
  // Its registers are plain memory that front ends read and write (the teaching screen
  // and ports): the CPU reads and writes them straight, and the device only names them.
  [[nodiscard]] virtual bool inMemory() const { return false; }

  // An access by the CPU at `cycle`. Reads can have effects (a status read followed by a
  // data read clears a flag).
  virtual std::uint8_t read(std::uint16_t offset, std::uint64_t cycle) = 0;
  virtual void write(std::uint16_t offset, std::uint8_t value, std::uint64_t cycle) = 0;
  // What a read would return, without its effects (the views).
  [[nodiscard]] virtual std::uint8_t peek(std::uint16_t offset, std::uint64_t cycle) const = 0;

  // The device's interrupt request line at `cycle`.
  [[nodiscard]] virtual bool irq(std::uint64_t /*cycle*/) const { return false; }
  // The earliest cycle after `cycle` at which irq() may become true without an access
  // (a character's last bit sent with the transmit interrupt on); kNever when none.
  [[nodiscard]] virtual std::uint64_t nextEvent(std::uint64_t /*cycle*/) const { return kNever; }
  // Whether the device could still request an interrupt (a source enabled), so that a
  // loop to itself with interrupts unmasked is a wait rather than an ending.
  [[nodiscard]] virtual bool canInterrupt() const { return false; }
  // The program is waiting on input that will never come (a status polled with the
  // serial input of a headless run used up).
  [[nodiscard]] virtual bool starved() const { return false; }

  // The power-up state.
  virtual void reset() = 0;

  // The whole state, for the history and snapshots: appended to `out`, read back from
  // `in` (which advances past it). restore() of what save() wrote gives the same device.
  virtual void save(std::vector<std::uint8_t>& out) const = 0;
  virtual void restore(std::span<const std::uint8_t>& in) = 0;

  // The names of its registers for the Memory view (offsets below size()).
  [[nodiscard]] virtual std::span<const DeviceRegister> registers() const = 0;

  // The serial line it sends and receives on, if any.
  [[nodiscard]] virtual SerialLine* serial() { return nullptr; }
  // Its parallel ports, if any.
  [[nodiscard]] virtual int portCount() const { return 0; }
  [[nodiscard]] virtual PortView port(int /*index*/, std::uint64_t /*cycle*/) const { return {}; }
  // A switch changed from outside: the input pins of port `index` now read `switches`, its
  // control line inputs `control` (bit 0, bit 1), as of `cycle` (an edge on a control
  // line sets its flag as the chip does).
  virtual void setPortInputs(int /*index*/, std::uint8_t /*switches*/, std::uint8_t /*control*/,
                             std::uint64_t /*cycle*/) {}
};

}  // namespace tavrin
