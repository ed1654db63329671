#pragma once

// The MC6850 ACIA: one asynchronous serial port, two registers.
//
//   offset 0  write: control          read: status
//   offset 1  write: transmit data    read: receive data
//
// Control  b1:0 divide  00 /1  01 /16  10 /64  11 master reset
//          b4:2 word    000 7E2  001 7O2  010 7E1  011 7O1  100 8N2  101 8N1  110 8E1  111 8O1
//          b6:5 TX      00 TX int off  01 TX int on  10 TX int off (RTS high)  11 TX int off, break
//          b7   receive interrupt enable
// Status   b0 RDRF  b1 TDRE  b2 DCD  b3 CTS  b4 FE  b5 OVRN  b6 PE  b7 IRQ
//
// The far end is a SerialLine the device owns. DCD and CTS are wired low, and a terminal
// sends no framing or parity errors, so b2, b3, b4 and b6 read 0. IRQ =
// CR7 (RDRF + OVRN) + TX int . TDRE.
//
// Time is kept lazily. A character takes frame bits x divide / clock seconds (clock: the
// chip's transmit and receive clock input), counted in E cycles of the board and rounded
// up: a flag set at the end of a character shows from the first whole cycle at or after
// that instant, never before it. The transmitter has the data register and a shifter: a
// byte written while the shifter is idle goes into it at once (TDRE stays 1), the next one
// waits in the data register (TDRE 0) until the shifter is free. Each byte is handed to the
// line when it is written, so the line's text is in the order the program wrote it.
//
// The receiver takes the line's typed bytes. On a line that delivers at once (a headless
// run) the next byte is in the data register as soon as it is empty. Otherwise byte k
// arrives at the later of its typing and the arrival of byte k - 1 plus a character time;
// a byte arriving while RDRF is still set is lost. As the data sheet says, the overrun
// shows in OVRN only once the character before it has been read, RDRF stays set until the
// overrun is reset, and the next read of the data register resets both.
//
// Power-up: the data sheet requires a master reset before use. Until a master reset
// followed by a control write with a divide ratio, the chip is held in reset: status reads
// as after a master reset ($02: TDRE), written data is dropped, nothing is received (typed
// bytes wait on the line) and IRQ stays high-impedance (false). A master reset holds the
// chip again until the next control write.

#include <cstdint>

#include "machine/Device.h"
#include "machine/SerialLine.h"

namespace tavrin {

namespace acia {
inline constexpr std::uint8_t RDRF = 0x01;
inline constexpr std::uint8_t TDRE = 0x02;
inline constexpr std::uint8_t DCD = 0x04;
inline constexpr std::uint8_t CTS = 0x08;
inline constexpr std::uint8_t FE = 0x10;
inline constexpr std::uint8_t OVRN = 0x20;
inline constexpr std::uint8_t PE = 0x40;
inline constexpr std::uint8_t IRQ = 0x80;
inline constexpr std::uint64_t kDefaultClockHz = 153'600;  // 9600 baud at /16
inline constexpr std::uint64_t kMaxClockHz = 10'000'000;
// Status reads with RDRF clear, in a row, after which a program on a line whose input has
// ended is taken to wait for ever.
inline constexpr std::uint32_t kStarvedPolls = 64;
}  // namespace acia

class Mc6850 : public Device {
 public:
  // `clockHz`: the chip's TX and RX clock input; `eClockHz`: the board's E clock.
  Mc6850(std::uint64_t clockHz, std::uint64_t eClockHz);

  [[nodiscard]] std::uint16_t size() const override { return 2; }
  std::uint8_t read(std::uint16_t offset, std::uint64_t cycle) override;
  void write(std::uint16_t offset, std::uint8_t value, std::uint64_t cycle) override;
  [[nodiscard]] std::uint8_t peek(std::uint16_t offset, std::uint64_t cycle) const override;

  [[nodiscard]] bool irq(std::uint64_t cycle) const override;
  [[nodiscard]] std::uint64_t nextEvent(std::uint64_t cycle) const override;
  [[nodiscard]] bool canInterrupt() const override;
  [[nodiscard]] bool starved() const override;

  void reset() override;
  void save(std::vector<std::uint8_t>& out) const override;
  void restore(std::span<const std::uint8_t>& in) override;

  [[nodiscard]] std::span<const DeviceRegister> registers() const override;
  [[nodiscard]] SerialLine* serial() override { return &line_; }

  // E cycles of one character in the word format and divide ratio now in control.
  [[nodiscard]] std::uint64_t characterCycles() const;

 private:
  [[nodiscard]] bool txInterruptOn() const { return (control_ & 0x60) == 0x20; }
  [[nodiscard]] bool rxInterruptOn() const { return (control_ & 0x80) != 0; }
  [[nodiscard]] bool sevenBits() const { return (control_ & 0x10) == 0; }
  // Whether the line's next byte has reached the data register by `cycle` (when empty).
  [[nodiscard]] bool nextArrived(std::uint64_t cycle) const;
  [[nodiscard]] bool rdrfAt(std::uint64_t cycle) const;
  [[nodiscard]] bool tdreAt(std::uint64_t cycle) const;
  [[nodiscard]] std::uint8_t statusAt(std::uint64_t cycle) const;
  [[nodiscard]] std::uint8_t word(std::uint8_t byte) const { return sevenBits() ? byte & 0x7F : byte; }
  // Brings the transmitter and receiver up to `cycle`.
  void catchUp(std::uint64_t cycle);
  void writeControl(std::uint8_t value, std::uint64_t cycle);
  void transmit(std::uint8_t value, std::uint64_t cycle);
  std::uint8_t readData();

  std::uint64_t clockHz_;
  std::uint64_t eClockHz_;
  SerialLine line_;

  std::uint8_t control_ = 0;
  std::uint8_t rdr_ = 0;
  bool held_ = true;         // in reset: after power-up or a master reset, until a control write
  bool resetDone_ = false;   // a master reset was written since power-up
  bool rdrFull_ = false;     // RDRF
  bool overrunPending_ = false;  // a byte was lost; OVRN shows at the next data read
  bool overrunShown_ = false;    // OVRN
  bool tdrFull_ = false;     // a byte waits for the shifter: TDRE is 0 until shiftEnd_
  std::uint64_t shiftEnd_ = 0;   // the cycle the shifter's character is out
  std::uint64_t rxFreeAt_ = 0;   // the earliest arrival of the next received byte
  std::uint32_t polls_ = 0;      // status reads with RDRF clear in a row
};

}  // namespace tavrin
