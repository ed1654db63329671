#include "exercise/Spool.h"

namespace tavrin::exercise {

Spool::~Spool() {
  if (file_ != nullptr) std::fclose(file_);
}

void Spool::add(std::string_view text) {
  held_.append(text);
  if (held_.size() >= kInMemory) spill();
}

void Spool::spill() {
  if (file_ == nullptr) {
    file_ = std::tmpfile();
    // Without a temporary file the text stays in memory: the report is still whole.
    if (file_ == nullptr) return;
  }
  if (std::fwrite(held_.data(), 1, held_.size(), file_) != held_.size()) return;
  held_.clear();
  inFile_ = true;
}

void Spool::copyTo(std::ostream& out) {
  each([&](std::string_view text) { out.write(text.data(), static_cast<std::streamsize>(text.size())); });
}

void Spool::each(const std::function<void(std::string_view)>& sink) {
  if (inFile_) {
    std::fflush(file_);
    std::rewind(file_);
    char piece[65536];
    std::size_t n = 0;
    while ((n = std::fread(piece, 1, sizeof piece, file_)) > 0) sink(std::string_view(piece, n));
    // Further text goes after what is there.
    std::fseek(file_, 0, SEEK_END);
  }
  if (!held_.empty()) sink(held_);
}

void Spool::clear() {
  held_.clear();
  if (inFile_ && file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  inFile_ = false;
}

}  // namespace tavrin::exercise
