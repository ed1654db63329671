#pragma once

// The boards a name finds: the built-in ones (boards/*.toml, compiled into the program
// with the ROM files they name), then the board files installed in share/tavrin/boards,
// or a board file the user names by its path.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardFile.h"
#include "machine/Board.h"

namespace tavrin::board {

// The built-in boards for lists, the teaching board first.
std::vector<BoardSummary> builtInBoards();

// The folders searched for installed board files: share/tavrin/boards beside the
// program's bin/ folder, then the one of the prefix it was built for.
std::vector<std::string> installedBoardFolders();

// `nameOrPath` with a '/' or ending in .toml is a board file, its ROM files beside it;
// else it is a board's name, letter case ignored: a built-in board, then NAME.toml in the
// first of `folders` that has it. Nullopt with `error` set ("unknown board \"x\" (boards:
// teaching, 6800-kit)", or the board file's fault) when there is none.
std::optional<Board> findBoard(std::string_view nameOrPath, const std::vector<std::string>& folders,
                               std::string& error);
std::optional<Board> findBoard(std::string_view nameOrPath, std::string& error);

}  // namespace tavrin::board
