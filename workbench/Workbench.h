#pragma once

// The one object a front end talks to: the machine, its debugger and the source with its
// assembly, and the only code that drives the debugger's Run loop (Debugger::runSlice).
// A front end gives commands (step, run, step over, step out, run to, pause, stop), calls
// tick() from its own timer while a command runs, and paints the snapshot; it never loops
// over the debugger itself.
//
// How a Run is paced is data (Pace): Watch runs one pass a tick, Rate and Real time run
// what a clock says is due (instructions a second, or machine cycles at a clock
// frequency), Fast runs slices for a stretch of time a tick, and Headless runs to the end.
// The time comes from a clock given to the constructor, so that paced runs can be tested
// without waiting.
//
// The rules of the commands are decided here once: a changed source is assembled before
// Step and Run (and a failed assembly, or a source without an instruction, refuses the
// command); after HCF nothing executes
// until Stop or the next assembly; a Run that tested no Break At condition ends in Stop's
// reset when the front end asks for that policy. Every command ends in a stop report that
// says why it stopped, where, and one sentence for people.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "debugger/Debugger.h"
#include "debugger/ProgramRun.h"

namespace tavrin {

// The teaching machine's clock when no board says otherwise.
inline constexpr std::uint64_t kTeachingClockHz = 1'000'000;

// Nanoseconds since any fixed moment; only differences are used.
using WorkbenchClock = std::function<std::uint64_t()>;
WorkbenchClock steadyClock();

enum class RunMode : std::uint8_t {
  Watch,     // one pass a tick: an instruction, or a look at a program waiting in WAI
  Rate,      // instructionsPerSecond, as the clock says they are due
  RealTime,  // the machine's cycles paced to clockHz
  Fast,      // slices of fastChunk instructions until sliceNanoseconds have passed in the tick
  Headless,  // to the end; a program waiting in WAI with no key left ends the run
};

struct Pace {
  RunMode mode = RunMode::Headless;
  std::uint64_t instructionsPerSecond = 10;
  std::uint64_t clockHz = kTeachingClockHz;
  std::uint64_t sliceNanoseconds = 10'000'000;
  std::uint64_t fastChunk = 4096;
};

enum class StopKind : std::uint8_t {
  Breakpoint,       // PC is on a breakpoint; its instruction has not executed yet
  BreakCondition,   // the Break At condition held
  ProgramEnd,       // PC reached the program's end address
  SelfLoop,         // an instruction jumped or branched to itself (when asked for)
  Halted,           // HCF
  Waiting,          // the program waits in WAI and no key is left (Headless); on an exact
                    // model it waits in WAI or STOP for an interrupt
  UndefinedOpcode,  // the MC6800 stopped before a code it does not define (not executed)
  StepLimit,        // the step limit of the request ran
  TargetReached,    // a step, step over, step out or run to reached its place
  Paused,           // pause(), the request's cancel flag, or stop() of the debugger
  StoppedAndReset,  // stopAndReset()
  AssemblyFailed,   // the changed source did not assemble; nothing ran
  NothingToRun,     // the source assembled to no instruction; nothing ran
  Watchpoint,       // the last instruction read or wrote a watched byte (StopReport::watch)
  ReturnedToMonitor,  // "Returned to the monitor": SWI into it, or a jump to its warm start
  SerialStarved,      // the program waits for serial input and none is left (Headless)
};

struct StopReport {
  StopKind kind = StopKind::TargetReached;
  bool refused = false;          // the command did not start (HCF guard, failed assembly, no instruction)
  bool reset = false;            // the Run ended in Stop's reset (the machine is at its start)
  std::uint16_t address = 0;     // where it stopped: the next instruction, or HCF's own address
  std::optional<int> line;       // the 1-based source line of `address`, when it has one
  std::string sentence;          // "Stopped at the breakpoint on line 6 ($0107)"
  std::uint64_t executed = 0;    // instructions the command executed
  std::uint16_t ir = 0;          // the IR value of the last instruction executed
  bool displayWritten = false;   // an instruction of the command stored into the screen
  std::uint64_t cycles = 0;      // the machine's cycle count where it stopped, before any reset
  WatchHit watch{};              // the access, when it stopped on a watchpoint
};

// What a front end paints.
struct Snapshot {
  CpuModel model = CpuModel::M6811;
  std::uint8_t A = 0, B = 0, CCR = 0;
  std::uint16_t X = 0, Y = 0, SP = 0, PC = 0;
  std::uint64_t cycles = 0;
  struct Flags {
    bool h = false, i = false, n = false, z = false, v = false, c = false;
  } flags;
  ChangeSet changed;           // what the last step changed
  std::optional<std::uint16_t> ir;  // of the current state (Workbench::currentIr)
  std::optional<std::uint16_t> irAddress;  // where that instruction was fetched from, when known
  std::optional<int> line;     // the 1-based source line of PC
  bool running = false;
  bool waiting = false;        // in WAI
  bool halted = false;
  std::uint64_t executed = 0;  // since the last assembly, load or reset
};

class Workbench {
 public:
  // A machine of its own, of `model`.
  explicit Workbench(CpuModel model = CpuModel::M6811, WorkbenchClock clock = steadyClock());
  // Over a debugger (and its machine) that the caller owns and keeps alive.
  explicit Workbench(Debugger& debugger, WorkbenchClock clock = steadyClock());
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;

  [[nodiscard]] Debugger& debugger() { return debugger_; }
  [[nodiscard]] MachineState& state() { return debugger_.state(); }
  [[nodiscard]] const MachineState& state() const { return debugger_.state(); }

  // --- the source ----------------------------------------------------------------------

  // The next Step or Run assembles it first.
  void setSource(std::string source, AssemblyOptions options = {});
  // Another program replaces the source (a file loaded or dropped): as setSource, and the
  // history starts again, since its states are the old program's.
  void replaceSource(std::string source, AssemblyOptions options = {});
  [[nodiscard]] const std::string& source() const { return source_; }
  [[nodiscard]] bool sourceChanged() const { return sourceChanged_; }
  // Assembles a changed source; false when it does not assemble.
  bool assembleIfChanged();
  // The machine was given `source` assembled elsewhere (an exercise case's presets over
  // it): the workbench takes it as its assembled source, so no command assembles it again.
  void adoptAssembly(std::string source, AssemblyResult result, AssemblyOptions options = {});
  // The machine holds a program loaded as bytes (S-records), with no source: nothing is
  // assembled until the next setSource, and Step and Run execute what memory holds.
  void adoptLoadedMemory();
  [[nodiscard]] const AssemblyResult& assembly() const { return assembly_; }

  // --- the board -------------------------------------------------------------------------

  // The machine becomes `board` (Debugger::setBoard); the next Step or Run assembles the
  // source again for its memory map. False, with `error` set, when it cannot be made.
  bool setBoard(const Board& board, std::string& error);
  [[nodiscard]] const Board& board() const { return debugger_.board(); }
  [[nodiscard]] const DeviceBus& devices() const { return debugger_.devices(); }
  // What the program sent to the console's serial device (empty on a board without one).
  [[nodiscard]] std::string_view serialSent() const;
  // Bytes typed at the Terminal: they arrive at the line's character rate.
  void typeSerial(std::string_view bytes) { debugger_.typeSerial(bytes); }
  // The parallel ports of the board as the Ports tab shows them, and their switches.
  [[nodiscard]] std::vector<PortView> ports() const;
  void setPortInputs(std::size_t port, std::uint8_t switches, std::uint8_t control) {
    debugger_.setPortInputs(port, switches, control);
  }
  // "console status" for the address of a device register; none elsewhere.
  [[nodiscard]] std::optional<std::string> registerName(std::uint16_t address) const {
    return debugger_.devices().registerName(address);
  }

  // --- what a command runs with ---------------------------------------------------------

  // A new mode or rate during a command counts its time from now, so that what the old
  // pace left undone does not come due at once.
  void setPace(Pace pace);
  [[nodiscard]] const Pace& pace() const { return pace_; }
  // The keys, interrupt requests, step limit, Break At condition, self-loop stop, cancel
  // flag and observer of the commands to come.
  void setRequest(RunRequest request);
  [[nodiscard]] const RunRequest& request() const { return request_; }
  // Read anew by every pass: a front end may change it while a Run goes on.
  void setBreakSetting(BreakSetting breakAt);
  // The window's policy: a Run that tested no Break At condition ends in Stop's reset.
  void setResetAfterUnconditionedRun(bool on) { resetAfterUnconditionedRun_ = on; }

  // --- can do ----------------------------------------------------------------------------

  [[nodiscard]] bool running() const { return active_; }
  // Step and Run are refused after HCF (a changed source would assemble and reset first).
  [[nodiscard]] bool canStep() const { return sourceChanged_ || !state().halted; }
  [[nodiscard]] bool canRun() const { return canStep(); }
  [[nodiscard]] bool canStepBack() const { return debugger_.historySteps() > 0; }

  // --- commands --------------------------------------------------------------------------

  // One instruction, even while the program waits in WAI. Ends a command that runs, after
  // its instruction and as pause() would (so also in the reset of the window's policy).
  // The request's observer (afterInstruction) sees the instructions of tick() only.
  StopReport step();
  // Begin a command that tick() drives; false when it was refused (lastReport() says why).
  bool run();
  bool stepOver();
  bool stepOut();
  bool runTo(std::uint16_t address);
  // Drives the command: at most `budget` instructions, fewer when the pace says so. The
  // report once the command has ended in this tick; none while it goes on (or none runs).
  std::optional<StopReport> tick(std::uint64_t budget = std::numeric_limits<std::uint64_t>::max());
  // Ticks until the command ends (Headless, or a paced mode with a clock that moves).
  StopReport finish();
  // Ends the command; the machine stays as it is (unless the reset policy applies).
  StopReport pause();
  // Pause: ends the command where it is, never in the reset, so that the user can look,
  // step and run on from there.
  StopReport pauseHere();
  // Stop: ends any command and resets the machine; the next Step or Run assembles again.
  StopReport stopAndReset();
  // Undoes the last step of the history; false at its start. Its report says where the
  // machine is now. Over port stores: the stores of the input ports at the end of the
  // history go too, and one step more (stepBackOnce), as the window's Step Back does.
  bool stepBack(bool overPortStores = false);

  // The runner's and the checker's whole run: the request, Headless, from where the
  // machine stands.
  RunOutcome runHeadless(const RunRequest& request);

  [[nodiscard]] const StopReport& lastReport() const { return report_; }
  // While the program waits in WAI (a Run goes on, waiting for the user's key): the report
  // that says so, "Waiting for a key (WAI at $0120)".
  [[nodiscard]] StopReport waitingReport() const { return makeReport(StopKind::Waiting, state().PC); }
  // Of the command that runs or ran last: the instructions it executed so far, the IR of
  // the last of them, and whether the last tick stored into the screen. A front end that
  // paints between ticks reads them; a tick that ends the command may reset the machine.
  [[nodiscard]] std::uint64_t commandExecuted() const { return executed_; }
  [[nodiscard]] std::uint16_t commandIr() const { return commandIr_; }
  [[nodiscard]] bool tickWroteDisplay() const { return tickWroteDisplay_; }
  // The IR value of the state now: from the history while it records (so also after
  // stepping back), otherwise that of the last instruction executed. None after a reset,
  // an assembly, or a step back to where the history holds no instruction.
  [[nodiscard]] std::optional<std::uint16_t> currentIr() const;
  // The same with the address it was fetched from, which only the history knows.
  [[nodiscard]] std::optional<History::FetchedInstruction> currentInstruction() const;
  [[nodiscard]] Snapshot snapshot() const;

 private:
  enum class Command : std::uint8_t { Run, Over, Out, To };

  bool begin(Command command, std::uint16_t address);
  bool refuseIfNeeded();
  std::optional<StopReport> end(StopKind kind, bool mayReset = true);
  StopReport makeReport(StopKind kind, std::uint16_t address) const;
  [[nodiscard]] std::string resetSentence() const;
  [[nodiscard]] bool hasInstruction() const;
  void afterReset();
  void restartPace();
  bool cancelled() const;
  // Lets the scheduled request that can end an exact model's wait come (ScheduledWake.h),
  // unless it came at this place already: whether one did.
  bool wakeOnSchedule(std::optional<std::pair<std::uint64_t, std::uint64_t>>& tried);
  // Hands what the program sent since the last call to the request's serialOut.
  void reportSerial();

  std::unique_ptr<MachineState> ownState_;
  std::unique_ptr<Debugger> ownDebugger_;
  Debugger& debugger_;
  WorkbenchClock clock_;

  std::string source_;
  AssemblyOptions options_{};
  bool sourceChanged_ = false;
  bool hasSource_ = false;  // a front end gave the source (the runner's machines come assembled)
  AssemblyResult assembly_{};

  Pace pace_{};
  RunRequest request_{};
  bool resetAfterUnconditionedRun_ = false;

  // The command that runs.
  bool active_ = false;
  std::uint64_t startNs_ = 0;
  std::uint64_t startCycles_ = 0;
  std::uint64_t paceCycles_ = 0;    // the machine's cycles when the pace last changed
  std::uint64_t paceExecuted_ = 0;  // the command's instructions then
  std::uint64_t executed_ = 0;  // instructions of this command
  std::uint16_t commandIr_ = 0;  // the IR of its last instruction
  std::size_t nextKey_ = 0;
  std::uint64_t waitSkipped_ = 0;  // instruction numbers the waits passed over
  std::size_t nextIrqCycle_ = 0;
  std::size_t nextNmiCycle_ = 0;
  bool displayWritten_ = false;
  bool tickWroteDisplay_ = false;
  bool serialInPending_ = false;    // the request's serialIn is still to be typed
  std::size_t serialReported_ = 0;  // bytes of the console's output handed to serialOut

  std::optional<std::uint16_t> ir_;  // of the current state
  StopReport report_{};
  bool sentences_ = true;  // off for runHeadless, whose callers word the end themselves
};

// The window's line for HCF: "Halt and Catch Fire at 0107".
std::string haltText(std::uint16_t address);

// The sentence of a stop on a watchpoint: "Watchpoint: stb 0,x on line 12 ($0109) wrote $2A
// to $0200 (was $00)", "Watchpoint: ldaa $0200 on line 5 ($0103) read $41 from $0200".
std::string watchText(const Debugger& debugger, const WatchHit& hit);

}  // namespace tavrin
