#pragma once

// The far end of a serial device: a terminal, or the runner's standard streams. What the
// device sends is kept whole (the Terminal and standard output show it); what is typed
// waits in order, each byte with the cycle it was typed at, until the device takes it.
// The device decides when a byte arrives: at the line's character rate after the one
// before, or, on a line that delivers at once (a headless run), as soon as the program
// can read it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

class SerialLine {
 public:
  // --- the device's side -------------------------------------------------------------
  // A byte sent; NUL, which monitors send as padding, is not kept.
  void send(std::uint8_t byte) {
    if (byte != 0) sent_.push_back(static_cast<char>(byte));
  }
  // Whether a typed byte is waiting, and it with the cycle it was typed at.
  [[nodiscard]] bool hasInput() const { return taken_ < typed_.size(); }
  [[nodiscard]] std::uint8_t nextByte() const { return static_cast<std::uint8_t>(typed_[taken_]); }
  [[nodiscard]] std::uint64_t nextTypedAt() const { return typedAt_[taken_]; }
  // The device has received the next byte.
  void take() { ++taken_; }
  // Each byte is there as soon as the program can read it (no overrun): a headless run.
  [[nodiscard]] bool immediate() const { return immediate_; }
  // No more bytes will be typed: a program that waits for one waits for ever.
  [[nodiscard]] bool inputEnded() const { return inputEnded_; }

  // --- the terminal's side -----------------------------------------------------------
  [[nodiscard]] const std::string& sent() const { return sent_; }
  void type(std::string_view bytes, std::uint64_t cycle) {
    typed_.append(bytes);
    typedAt_.insert(typedAt_.end(), bytes.size(), cycle);
  }
  void setImmediate(bool on) { immediate_ = on; }
  void endInput(bool ended = true) { inputEnded_ = ended; }
  // The bytes typed and not yet received.
  [[nodiscard]] std::size_t waiting() const { return typed_.size() - taken_; }

  // --- history -----------------------------------------------------------------------
  // The line's positions: an earlier mark given back to rewind() forgets what was sent,
  // typed and taken since.
  struct Mark {
    std::uint64_t sent = 0;
    std::uint64_t typed = 0;
    std::uint64_t taken = 0;
  };
  [[nodiscard]] Mark mark() const { return {sent_.size(), typed_.size(), taken_}; }
  void rewind(const Mark& m) {
    if (m.sent < sent_.size()) sent_.resize(m.sent);
    if (m.typed < typed_.size()) {
      typed_.resize(m.typed);
      typedAt_.resize(m.typed);
    }
    taken_ = m.taken <= typed_.size() ? m.taken : typed_.size();
  }
  // Everything forgotten (a reset of the board keeps nothing of the last run).
  void clear() {
    sent_.clear();
    typed_.clear();
    typedAt_.clear();
    taken_ = 0;
  }

 private:
  std::string sent_;
  std::string typed_;
  std::vector<std::uint64_t> typedAt_;
  std::size_t taken_ = 0;
  bool immediate_ = false;
  bool inputEnded_ = false;
};

}  // namespace tavrin
