#pragma once

// Reads an exercise file (TOML):
//
//   title = "Sum of a table"
//   cpu = "6800"            # the model before the program's own .cpu lines; default 6811
//   cpu_strict = true       # a .cpu line choosing another model fails every case
//   max_steps = 100000      # the step limit of each case; default 10,000,000
//   board = "6800-kit"      # a built-in board, or a board file beside this one; default
//                           # teaching. A board that names its chip fixes the model.
//
//   [[case]]
//   name = "five numbers"
//   memory = { "$0040" = [1, 2, 3, 4, 5], "$0050" = 0 }  # an address or a label: bytes
//   registers = { X = "$0040", B = 5 }
//   keys = "AB"               # one key per WAI that waits, letters and digits
//   irq_at = [100]            # interrupt requests before these steps; nmi_at likewise
//   break = "PC=$0110"        # a break condition, COND=VALUE
//   serial_in = "42\n"        # what the board's console receives; \n is Enter (CR)
//     [case.expect]
//     end = "finished"        # finished | end | loop | break | hcf | wait | limit, and
//                             # undefined on the MC6800, stop on the MC68HC11; on a
//                             # board, monitor (returned to it) and serial (waiting for
//                             # serial input). finished includes monitor.
//     registers = { A = 15 }
//     memory = { "$0050" = [15], result = [0, 15] }
//     display = { 0 = "SUM=15" }   # row 0..19 starts with the text
//     max_steps = 60
//     max_cycles = 400
//     serial_out = "SUM=15\n"      # all the console received from the program; its CR LF
//                                 # matches \n. serial_out_starts: how it starts.
//
// Numbers are TOML integers or strings in the assembler's notations ("$1F", "0x1F",
// "%11111", "31", "'A"); register names are A B D X Y SP PC CCR in either case. A case
// without `end` expects "finished". Every fault of the file is reported with the file's
// name, the line and column, and the key: unknown keys, values of the wrong type or out of
// range, a register the exercise's model lacks.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "exercise/Exercise.h"

namespace tavrin::exercise {

struct ReadResult {
  std::optional<Exercise> exercise;
  std::string error;  // "FILE:LINE:COLUMN: ..." when exercise is empty
};

// `text` is the file's contents; `fileName` names it in messages.
ReadResult readExercise(std::string_view text, std::string_view fileName);

// The lines of an exercise file, from the first again whenever asked, so that a file far
// larger than memory can be read case by case, once to check it and again to run it.
class ExerciseInput {
 public:
  virtual ~ExerciseInput() = default;
  // Back to the first line. False with the cause in `error` ("FILE: ...").
  virtual bool rewind(std::string& error) = 0;
  // The next line with its line break (the last line may have none). False at the end,
  // and on a fault with its cause in `error`.
  virtual bool line(std::string& out, std::string& error) = 0;
};

// Text held in memory; it must outlive the input.
std::unique_ptr<ExerciseInput> textInput(std::string_view text);

// A file read in pieces, at most 256 MiB of it (io::kExerciseFileLimit); "-" is standard
// input, which is kept in memory since it cannot be read twice. Anything but a regular
// file is refused, so that a FIFO or a device can neither block the reader nor feed it
// without end. A fault comes as "FILE: cause".
std::unique_ptr<ExerciseInput> fileInput(const std::string& path);

// An exercise file read a case at a time: start() reads the keys before the first
// [[case]] and next() each case in turn, every fault reported as readExercise reports it,
// with the line numbers of the whole file. Only the case being read is held in memory.
class ExerciseStream {
 public:
  ExerciseStream(ExerciseInput& input, std::string fileName);
  ~ExerciseStream();
  ExerciseStream(const ExerciseStream&) = delete;
  ExerciseStream& operator=(const ExerciseStream&) = delete;

  // From the start of the file again. False on a fault (error()).
  bool start();
  // The exercise's own keys after start(); its cases are not read into it.
  [[nodiscard]] const Exercise& exercise() const;
  // The next case, numbered from 1 in the file's order. False at the end, or on a fault
  // (error() is not empty then).
  bool next(ExerciseCase& c);
  [[nodiscard]] const std::string& error() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tavrin::exercise
