#pragma once

// The debugger every front end shares: the window, the runner's `run` and `debug`
// commands and the exercise checker. It owns the CPU core over a machine it does not
// own, the symbols and line addresses of the last assembly, the breakpoints, the undo
// journal and the one Run loop.
//
// A Run (or a step over, a step out, a run to an address) is begun once and then driven
// in slices: runSlice(budget) executes up to `budget` passes and returns why it stopped.
// A pass is what the window's Run loop does between two looks at its events: execute one
// instruction unless the program waits in WAI, then test the Break At condition and the
// end address. Breakpoints are tested after an instruction, so a Run stops before
// executing the instruction at a breakpoint, and continuing executes it first. A slice
// runs as one batch of the CPU core (CpuCore::run), recorded when recording is on.
//
// Every change of the machine from outside the CPU goes through this class too (keys,
// mouse bytes, hand edits, interrupt requests, presets), so that stepping back never
// shows a state that did not exist.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/Assembler.h"
#include "cpu/CpuCore.h"
#include "cpu/History.h"
#include "cpu/Registers.h"
#include "debugger/RunController.h"
#include "machine/Board.h"
#include "machine/DeviceBus.h"
#include "machine/MachineState.h"
#include "views/DisplayView.h"

namespace tavrin {

enum class StopReason : std::uint8_t {
  Budget,          // the slice's passes are used up; the Run goes on
  Breakpoint,      // PC is on a breakpoint; its instruction has not executed yet
  BreakCondition,  // the Break At condition held after the last pass
  ProgramEnd,      // PC reached the program's end address
  SelfLoop,        // the last instruction jumped or branched to itself (when asked for)
  Waiting,         // the program waits in WAI for a key or a button
  Halted,          // HCF
  TargetReached,   // a step over, step out or run to reached its place
  Stopped,         // stop() was called (Esc, Stop, closing)
  Watchpoint,      // the last instruction read or wrote a watched byte (lastWatchHit())
  MonitorReturn,   // PC reached the monitor: a jump to its warm start, or SWI into it
  SerialStarved,   // the program waits for serial input that will not come (a headless run)
  CycleLimit,      // the machine's cycles reached the slice's cycle limit
};

// What differs between the front ends, as named choices rather than loops of their own.
struct RunPolicy {
  // The window: a Run that tested no Break At condition ends in Stop's reset. The runner
  // reports the machine as the program left it.
  bool resetAfterUnconditionedRun = false;
  // End the Run at an instruction that jumps or branches to itself, as the end address does.
  bool stopOnSelfLoop = false;
};

struct SliceResult {
  StopReason reason = StopReason::Budget;
  std::uint64_t executed = 0;    // instructions executed in this slice
  std::uint16_t ir = 0;          // the IR value of the last instruction executed
  bool displayWritten = false;   // some instruction of the slice stored into the screen
};

// A label and its value, sorted for lookups in both directions.
struct Symbol {
  std::string name;
  std::uint16_t value = 0;
};

class Debugger {
 public:
  explicit Debugger(MachineState& state);
  ~Debugger();
  Debugger(const Debugger&) = delete;
  Debugger& operator=(const Debugger&) = delete;

  [[nodiscard]] MachineState& state() { return state_; }
  [[nodiscard]] const MachineState& state() const { return state_; }

  // --- board -----------------------------------------------------------------------------

  // The board the machine is (the teaching board until set): its memory map, devices and
  // monitor. The CPU model becomes the board's (the teaching board keeps the one set).
  // Memory, program and history are cleared; false, with `error` set and nothing
  // changed, when the board's devices cannot be made.
  bool setBoard(const Board& board, std::string& error);
  [[nodiscard]] const Board& board() const { return bus_->board(); }
  [[nodiscard]] DeviceBus& devices() { return *bus_; }
  [[nodiscard]] const DeviceBus& devices() const { return *bus_; }
  // Where a program starts on a board with a monitor, when given (the runner's --pc);
  // otherwise the assembly's start address.
  void setEntry(std::optional<std::uint16_t> entry) { entry_ = entry; }
  [[nodiscard]] std::optional<std::uint16_t> entry() const { return entry_; }
  // Why a change from outside of `count` bytes from `address` (a poke, an image, a preset,
  // a hand edit) is refused: "$E000 is ROM on the board 6800-kit". None when it may be
  // made; a change over a device register goes through the device.
  [[nodiscard]] std::optional<std::string> refusal(std::uint16_t address, std::size_t count = 1) const;

  // --- program ---------------------------------------------------------------------------

  // Assembles the source for the machine's model, under the options' rules. On success
  // the machine is reset; on failure memory and the line map are cleared. Clears the
  // history.
  AssemblyResult assemble(std::string_view source, AssemblyOptions options = {});
  // Copies a 65,536-byte memory image and resets; the line map and symbols are emptied.
  // The board's ROM and empty space keep what the board has there.
  void loadImage(std::span<const std::uint8_t, 0x10000> image);
  // Why an image does not fit the board: a byte other than 0 over ROM or empty space that
  // differs from the board's ("$E000 is ROM on the board 6800-kit"). None when it fits.
  [[nodiscard]] std::optional<std::string> imageRefusal(std::span<const std::uint8_t, 0x10000> image) const;
  // reset() of the machine (Stop); clears the history.
  void reset();
  // Memory, line map and symbols emptied (the window's Clear and a failed assembly).
  void clearProgram();

  [[nodiscard]] const std::vector<Symbol>& symbols() const { return symbols_; }
  [[nodiscard]] std::optional<std::uint16_t> symbolValue(std::string_view name) const;  // case ignored
  [[nodiscard]] std::optional<std::string_view> labelAt(std::uint16_t address) const;
  [[nodiscard]] const std::vector<ListingLine>& listing() const { return listing_; }
  // The address of the first instruction or byte assembled from a 0-based source line.
  [[nodiscard]] std::optional<std::uint16_t> addressOfLine(int line) const;

  // --- breakpoints ----------------------------------------------------------------------

  void setBreakpoint(std::uint16_t address);
  // False when no breakpoint was set there.
  bool clearBreakpoint(std::uint16_t address);
  void clearBreakpoints();
  [[nodiscard]] bool hasBreakpoint(std::uint16_t address) const;
  [[nodiscard]] std::vector<std::uint16_t> breakpoints() const;  // ascending

  // --- watchpoints ----------------------------------------------------------------------

  // Watches `length` bytes from `first` (1 to the bytes left up to $FFFF); a watchpoint on
  // the same bytes takes the new access. False, and nothing set, for a length of 0 or a
  // range past $FFFF. A Run, step over, step out and run to end after the instruction that
  // made the access; a single Step does not look.
  bool setWatchpoint(Watchpoint watchpoint);
  // Removes the watchpoints that cover `address`; false when none does.
  bool clearWatchpoint(std::uint16_t address);
  void clearWatchpoints() { watchpoints_.clear(); }
  [[nodiscard]] const std::vector<Watchpoint>& watchpoints() const { return watchpoints_; }  // in order set
  // The access that ended the last slice on a watchpoint.
  [[nodiscard]] const WatchHit& lastWatchHit() const { return watchHit_; }

  // --- call stack -----------------------------------------------------------------------

  // The calls and interrupts in progress, outermost first, as the machine executed them;
  // stepping back brings back the stack of the earlier state.
  [[nodiscard]] std::vector<CallFrame> callStack() const { return cpu_.callStack().frames(); }

  // --- execution ------------------------------------------------------------------------

  // One instruction, as the Step button executes it (even while the program waits in
  // WAI, leaving that mark as it is; nothing after HCF). Returns the IR value.
  std::uint16_t step();

  // Begin a command that runs in slices. The Break At setting is read anew by each
  // slice (the window's user may change it while the program runs).
  void beginRun(BreakSetting breakAt, RunPolicy policy = {});
  // Runs to the instruction after a JSR or BSR at the same stack depth; any other
  // instruction is one step.
  void beginStepOver(BreakSetting breakAt, RunPolicy policy = {});
  // Runs until the current subroutine returns (an RTS or RTI leaves SP above its value
  // now).
  void beginStepOut(BreakSetting breakAt, RunPolicy policy = {});
  // Runs until PC is `address`.
  void beginRunTo(std::uint16_t address, BreakSetting breakAt, RunPolicy policy = {});

  SliceResult runSlice(std::uint64_t budget);
  void setBreakSetting(BreakSetting breakAt) { breakAt_ = breakAt; }
  // Slices end at the first instruction boundary at or after this machine cycle (0: none).
  void setCycleLimit(std::uint64_t cycles) { cycleLimit_ = cycles; }
  // Ends the command from outside; the next slice returns Stopped at once.
  void stop() { run_.stop(); stopped_ = true; }

  [[nodiscard]] bool running() const { return run_.running(); }
  // True when the last Run tested a Break At condition.
  [[nodiscard]] bool breakTested() const { return run_.breakTested(); }
  // Whether the Run that has just ended leaves the machine to Stop's reset: the window's
  // policy, a Run that tested no condition and did not end in HCF.
  [[nodiscard]] bool runEndsInReset() const;

  // Instructions executed since the last assembly, load or reset.
  [[nodiscard]] std::uint64_t executed() const { return executed_; }

  // --- changes from outside the CPU, each a step of the history --------------------------

  // The teaching machine's key and mouse ports; on another board nothing is stored.
  KeyClass storeKey(std::uint8_t virtualKey);
  void storeMouseButton(MouseButton button, bool down);
  // The character cell under a pointer at view-pane pixel (x, y), in bits 6..0 of 0xFFF2
  // and 0xFFF3, button bits kept.
  void storePointerPosition(int x, int y, CharacterCell cell);
  // False, and nothing changed, when refusal() refuses the change.
  bool poke(std::uint16_t address, std::uint8_t value);
  bool pokeBytes(std::uint16_t address, std::span<const std::uint8_t> bytes);
  // Bytes typed at the console's terminal now; they arrive at the line's rate (at once,
  // each when the program reads it, on a line set to deliver so). Nothing without a console.
  void typeSerial(std::string_view bytes);
  // The switches of parallel port `port` (DeviceBus::ports() order): its input pins and
  // its control-line inputs.
  void setPortInputs(std::size_t port, std::uint8_t switches, std::uint8_t control);
  void setRegister(Register reg, std::uint16_t value);
  void requestInterrupt(Interrupt which);
  // A machine waiting in WAI or STOP until an interrupt: its clock runs on to `cycles`
  // (no earlier than it is), and the machine goes on waiting.
  void passTimeTo(std::uint64_t cycles);
  // The CPU box changed the model between two instructions (not on a board that names its
  // chip).
  void setModel(CpuModel model);

  // --- history ---------------------------------------------------------------------------

  // Undoes the last step (an instruction or an outside change). False at the start of
  // the history.
  bool stepBack();
  // Undoes up to `count` steps, fewer when the history reaches its start: the number undone.
  std::uint64_t stepBack(std::uint64_t count);
  [[nodiscard]] std::uint64_t historySteps() const { return history_.steps(); }
  // Forgets every step: the machine's past belongs to a program no longer in the editor.
  void clearHistory() { history_.clear(); }
  [[nodiscard]] const History& history() const { return history_; }
  // Whether every step is recorded (on by default).
  void setRecording(bool on);
  [[nodiscard]] bool recording() const { return recording_; }
  // What the last step changed; empty after a reset or assembly.
  [[nodiscard]] ChangeSet lastChange() const { return history_.lastChange(state_); }
  // The IR value the machine shows in its state now: the full opcode of the last
  // instruction executed, also after stepping back, read from the history. None when the
  // history holds no instruction (after a reset or assembly, with recording off, or when
  // the instruction is older than the history reaches).
  [[nodiscard]] std::optional<std::uint16_t> currentIr() const { return history_.irAfterLastStep(state_); }
  // The same with the address the instruction was fetched from.
  [[nodiscard]] std::optional<History::FetchedInstruction> currentInstruction() const {
    return history_.lastInstruction(state_);
  }

 private:
  enum class Target : std::uint8_t { None, Step, Over, Out, To };

  void begin(Target target, std::uint16_t address, BreakSetting breakAt, RunPolicy policy);
  // Executes through the CPU core's batch, recorded when recording is on.
  BatchResult execute(std::uint64_t limit, const BatchStops& stops);
  void afterProgramChange();
  // On a board with a monitor: its reset code runs to its command loop, and the program's
  // start follows as the monitor's G command makes it.
  void startUnderMonitor();
  // The board's devices, the machine's reset and the monitor's start.
  void resetMachine();
  static constexpr std::uint64_t kMonitorStartLimit = 1'000'000;
  // An assembly whose bytes fall on ROM, a device or empty space fails with a message.
  void refuseOffTheMap(AssemblyResult& result) const;
  // A byte from outside: memory, or a device register through its device.
  void storeFromOutside(std::uint16_t address, std::uint8_t value);
  template <typename Change>
  void outside(Change&& change);

  MachineState& state_;
  std::unique_ptr<DeviceBus> bus_;
  std::optional<std::uint16_t> entry_;
  std::optional<std::uint16_t> programStart_;  // of the last assembly
  // An outside change touched a device only (no byte or register): its step is kept.
  bool typedChange_ = false;
  CpuCore cpu_;
  RunController run_;
  History history_;
  bool recording_ = true;

  std::vector<Symbol> symbols_;        // by name, case ignored
  std::vector<Symbol> symbolsByValue_;
  std::vector<ListingLine> listing_;
  std::vector<std::uint64_t> breakpointBits_;  // one bit per address
  std::vector<Watchpoint> watchpoints_;
  WatchHit watchHit_{};
  std::uint64_t breakpointsVersion_ = 1;        // counts the changes of breakpointBits_

  BreakSetting breakAt_{};
  std::uint64_t cycleLimit_ = 0;
  RunPolicy policy_{};
  Target target_ = Target::None;
  std::uint16_t targetAddress_ = 0;
  std::uint16_t targetSp_ = 0;
  bool stopped_ = false;
  StopReason lastReason_ = StopReason::Budget;
  std::uint64_t executed_ = 0;
};

}  // namespace tavrin
