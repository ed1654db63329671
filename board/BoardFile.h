#pragma once

// Reads a board file (TOML) into a Board. docs/boards.md is the reference; in short:
//
//   name = "6800-kit"            # required: letters, digits, '-' and '_'
//   description = "..."          # one line for lists
//   cpu = "mc6800"               # required: mc6800, mc68hc11, or any (the CPU box's model,
//                                #   on a board of RAM alone)
//   clock = 1_000_000            # the E clock in Hz, 1 to 20,000,000; default 1,000,000
//   teaching_screen = true       # the teaching machine's screen and ports; default false
//
//   [[memory]]                   # none overlapping; what no range covers is unmapped (all
//   first = 0xE000               # RAM on a board without ranges)
//   last = 0xFFFF
//   kind = "rom"                 # ram, rom or unmapped
//   source = "monitor.asm"       # a ROM's bytes: a Motorola-syntax source for the board's
//   srec = "monitor.s19"         #   CPU, or S-records; a plain file name beside the board
//   size = 512                   # the chip's bytes from `first`, repeated through the
//                                #   range (its length a multiple); default the range
//   [[device]]
//   kind = "mc6850"              # required: a kind of deviceKinds()
//   name = "console"             # required
//   base = 0x8004                # required
//   mirror_every = 2             # the registers repeat every 2 bytes up to mirror_last
//   mirror_last = 0x8007
//   block_every = 0x40           # and all that repeats every $40 bytes up to block_last
//   block_last = 0x8FFF
//   line = "irq"                 # irq (default) or nmi
//   console = true               # the Terminal's and the runner's serial device
//   clock = 19200                # any other key: an integer setting of the kind
//
//   [monitor]
//   name = "MIKBUG"              # required, as are ready_at and stack
//   ready_at = 0xE0E3            # the reset code has run when PC gets here
//   stack = 0xA049               # SP and CCR of a program the monitor starts
//   ccr = 0xD0                   # default $D0
//   returns = [0xE0E3, 0xE113]   # PC here ends a Run: returned to the monitor
//   [[monitor.service]]
//   name = "OUTEEE"
//   address = 0xE1D1
//
// Numbers are TOML integers (0xE000, 1_000_000). Every fault comes back as one message
// naming the file and the line: "6800-kit.toml line 12: device \"pia\" overlaps device
// \"console\" at $8004". A hostile file (huge, deeply nested, numbers out of range, a
// string where a number goes) is refused the same way.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "io/BoundedRead.h"
#include "machine/Board.h"

namespace tavrin::board {

// The ROM files a board file names, by name: their bytes, or the fault and its cause
// (io::ReadResult, as io::readFile gives them).
using BoardSources = std::function<io::ReadResult(const std::string& name)>;

// The files in `folder` ("" for the current one), each read through io::readFile with
// io::kRomFileLimit.
BoardSources folderSources(std::string folder);

// The board of `text`; `fileName` names the file in messages. Nullopt with `error` set
// when anything in the file or in a ROM file it names is wrong.
std::optional<Board> readBoard(std::string_view text, std::string_view fileName, const BoardSources& sources,
                               std::string& error);

// The name and description of a board file, for lists: its ROM files are not read.
struct BoardSummary {
  std::string name;
  std::string description;
};
std::optional<BoardSummary> readBoardSummary(std::string_view text, std::string_view fileName, std::string& error);

}  // namespace tavrin::board
