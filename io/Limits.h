#pragma once

// How much of each kind of file the programs read from outside, in one place: the window
// and the runner take the same sources and scripts. A reader reads at most one byte more
// than its kind's limit, so a file that never ends (a device, a pipe that keeps writing)
// costs no more than that.

#include <cstddef>
#include <string_view>

namespace tavrin::io {

// A limit of a kind of file: the bytes, and the words a refusal names it with.
struct Limit {
  std::size_t bytes = 0;
  std::string_view words;  // e.g. "a source has at most 4 MiB"
};

// An assembly source, in the window's editor as in the runner, from a file or from
// standard input.
inline constexpr std::size_t kMostSourceBytes = std::size_t{4} << 20;
inline constexpr Limit kSourceLimit{kMostSourceBytes, "a source has at most 4 MiB"};

// A debugger script (debug --script), as long as a source may be.
inline constexpr Limit kScriptLimit{kMostSourceBytes, "a debugger script has at most 4 MiB"};

// A memory image: the whole 64 KiB address space, exactly.
inline constexpr std::size_t kImageBytes = 0x10000;
inline constexpr Limit kImageLimit{kImageBytes, "a memory image has exactly 65536 bytes"};

// An exercise file the runner checks programs against: it may hold a great many cases, so
// it may be far longer than a source. The window takes fewer (kMostExerciseBytes).
inline constexpr std::size_t kMostExerciseFileBytes = std::size_t{256} << 20;
inline constexpr Limit kExerciseFileLimit{kMostExerciseFileBytes, "an exercise file has at most 256 MiB"};

// A board file (board/BoardFile.h): a few dozen lines; far more is no board.
inline constexpr Limit kBoardFileLimit{std::size_t{1} << 20, "a board file has at most 1 MiB"};

// A board's ROM file, an assembly source or S-records: as long as a source may be.
inline constexpr Limit kRomFileLimit{kMostSourceBytes, "a ROM file has at most 4 MiB"};

}  // namespace tavrin::io
