#include "board/BoardRegistry.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "board/EmbeddedFiles.h"
#include "io/BoundedRead.h"
#include "io/Limits.h"

namespace tavrin::board {

namespace {

namespace fs = std::filesystem;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && lower(text.substr(text.size() - end.size())) == end;
}

// The built-in board files with their names, the teaching board first, then by file name.
struct BuiltIn {
  const EmbeddedFile* file;
  BoardSummary summary;
};

std::vector<BuiltIn> builtIns() {
  std::vector<BuiltIn> out;
  for (const EmbeddedFile& f : embeddedFiles()) {
    if (!endsWith(f.name, ".toml")) continue;
    std::string error;
    if (auto summary = readBoardSummary(f.bytes, f.name, error)) out.push_back({&f, std::move(*summary)});
  }
  std::stable_partition(out.begin(), out.end(), [](const BuiltIn& b) { return b.summary.name == "teaching"; });
  return out;
}

io::ReadResult embeddedFile(const std::string& name) {
  for (const EmbeddedFile& f : embeddedFiles()) {
    if (f.name == name) return {std::string(f.bytes), io::ReadFault::none, {}};
  }
  return {{}, io::ReadFault::system, "No such file or directory"};
}

std::optional<Board> readBoardFile(const std::string& path, std::string& error) {
  const io::ReadResult file = io::readFile(path, io::kBoardFileLimit);
  if (!file.ok()) {
    error = "cannot read board file \"" + path + "\": " + file.cause;
    return std::nullopt;
  }
  return readBoard(file.bytes, path, folderSources(fs::path(path).parent_path().string()), error);
}

// The board files of a folder (NAME.toml), by the name the file's name gives.
std::vector<std::pair<std::string, std::string>> installedFiles(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> out;
  std::error_code code;
  for (fs::directory_iterator it(folder, code), end; !code && it != end; it.increment(code)) {
    const fs::path& path = it->path();
    if (endsWith(path.filename().string(), ".toml")) out.emplace_back(path.stem().string(), path.string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<BoardSummary> builtInBoards() {
  std::vector<BoardSummary> out;
  for (BuiltIn& b : builtIns()) out.push_back(std::move(b.summary));
  return out;
}

std::vector<std::string> installedBoardFolders() {
  std::vector<std::string> out;
#ifndef __EMSCRIPTEN__
  std::error_code code;
  const fs::path program = fs::read_symlink("/proc/self/exe", code);
  if (!code) out.push_back((program.parent_path().parent_path() / "share" / "tavrin" / "boards").string());
  const std::string built = TAVRIN_INSTALLED_BOARDS;
  if (std::find(out.begin(), out.end(), built) == out.end()) out.push_back(built);
#endif
  return out;
}

std::optional<Board> findBoard(std::string_view nameOrPath, const std::vector<std::string>& folders,
                               std::string& error) {
  const std::string given(nameOrPath);
  if (given.find('/') != std::string::npos || endsWith(given, ".toml")) return readBoardFile(given, error);
  const std::string name = lower(given);
  std::vector<std::string> known;
  for (const BuiltIn& b : builtIns()) {
    if (lower(b.summary.name) == name) {
      return readBoard(b.file->bytes, b.file->name, embeddedFile, error);
    }
    known.push_back(b.summary.name);
  }
  for (const std::string& folder : folders) {
    for (const auto& [stem, path] : installedFiles(folder)) {
      if (lower(stem) == name) return readBoardFile(path, error);
      if (std::find(known.begin(), known.end(), stem) == known.end()) known.push_back(stem);
    }
  }
  std::string list;
  for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
  error = "unknown board \"" + given + "\" (boards: " + list + ")";
  return std::nullopt;
}

std::optional<Board> findBoard(std::string_view nameOrPath, std::string& error) {
  return findBoard(nameOrPath, installedBoardFolders(), error);
}

}  // namespace tavrin::board
