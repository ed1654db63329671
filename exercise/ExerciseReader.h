#pragma once

// Reads an exercise file (TOML):
//
//   title = "Sum of a table"
//   cpu = "6800"            # the model before the program's own .cpu lines; default 6811
//   cpu_strict = true       # a .cpu line choosing another model fails every case
//   max_steps = 100000      # the step limit of each case; default 10,000,000
//
//   [[case]]
//   name = "five numbers"
//   memory = { "$0040" = [1, 2, 3, 4, 5], "$0050" = 0 }  # an address or a label: bytes
//   registers = { X = "$0040", B = 5 }
//   keys = "AB"               # one key per WAI that waits, letters and digits
//   irq_at = [100]            # interrupt requests before these steps; nmi_at likewise
//   break = "PC=$0110"        # a break condition, COND=VALUE
//     [case.expect]
//     end = "finished"        # finished | end | loop | break | hcf | wait | limit
//     registers = { A = 15 }
//     memory = { "$0050" = [15], result = [0, 15] }
//     display = { 0 = "SUM=15" }   # row 0..19 starts with the text
//     max_steps = 60
//     max_cycles = 400
//
// Numbers are TOML integers or strings in the assembler's notations ("$1F", "0x1F",
// "%11111", "31", "'A"); register names are A B D X Y SP PC CCR in either case. A case
// without `end` expects "finished". Every fault of the file is reported with the file's
// name, the line and column, and the key: unknown keys, values of the wrong type or out of
// range, a register the exercise's model lacks.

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

}  // namespace tavrin::exercise
