#pragma once

// The files of boards/ as the build embeds them (board/EmbedFiles.cmake): the built-in
// boards and the ROM files they name, in file-name order.

#include <span>
#include <string_view>

namespace tavrin::board {

struct EmbeddedFile {
  std::string_view name;   // "6800-kit.toml"
  std::string_view bytes;  // its contents
};

std::span<const EmbeddedFile> embeddedFiles();

}  // namespace tavrin::board
