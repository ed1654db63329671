#pragma once

// Text written now and copied out later, as a report whose first lines depend on what
// comes after them: held in memory while it is short, in a temporary file (removed when
// the spool goes) once it is longer, so that a report of millions of cases costs no memory.

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace tavrin::exercise {

class Spool {
 public:
  Spool() = default;
  ~Spool();
  Spool(const Spool&) = delete;
  Spool& operator=(const Spool&) = delete;

  void add(std::string_view text);
  // Hands everything added since the last clear() to `sink`, in pieces, or to `out`.
  void each(const std::function<void(std::string_view)>& sink);
  void copyTo(std::ostream& out);
  void clear();

 private:
  static constexpr std::size_t kInMemory = std::size_t{1} << 20;
  void spill();

  std::string held_;
  std::FILE* file_ = nullptr;
  bool inFile_ = false;  // the text is in file_, and held_ is what is still to be written
};

}  // namespace tavrin::exercise
