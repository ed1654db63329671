#pragma once

// Every value an operand refers to during one assembly: labels, names used before their
// definition, every numeric operand (named by its text) and every numeric branch target.
// The first pass carries operands as indexes into this table and the second pass reads
// the values back, so forward references need no separate fix-up list.
//
// Entries keep the order of their creation; an index never changes. Names compare with
// ASCII letter case ignored. A case-insensitive hash index from each name to the first
// entry that has it sits beside the array, so find() gives exactly the first matching
// entry without a linear search. The table has no size limit.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

class SymbolTable {
 public:
  SymbolTable();

  // The index of the first entry whose name equals `name` ignoring letter case, or -1.
  // An empty name matches nothing.
  [[nodiscard]] int find(std::string_view name) const;

  // Adds an entry at the end, without checking for an existing name, and returns its
  // index. append() makes a defined entry; appendUndefined() one that still waits for
  // its definition (a name used before its label).
  int append(std::string_view name, std::int32_t value);
  int appendUndefined(std::string_view name);

  // The entry's name; valid until the next append.
  [[nodiscard]] std::string_view nameAt(int index) const;
  // The entry's value; 0 for an undefined entry or an index outside the table.
  [[nodiscard]] std::int32_t valueAt(int index) const;
  // False for an index outside the table.
  [[nodiscard]] bool isDefined(int index) const;
  // Gives the entry its value and marks it defined.
  void setValue(int index, std::int32_t value);

  [[nodiscard]] int count() const { return static_cast<int>(entries_.size()); }

  // The undefined entry with the highest index, or -1 when every entry is defined.
  [[nodiscard]] int lastUndefined() const;

 private:
  struct Entry {
    std::uint32_t nameOffset;  // into names_
    std::uint32_t nameLength;
    std::uint32_t hash;
    std::int32_t value;
    bool defined;
  };

  int add(std::string_view name, std::int32_t value, bool defined);
  [[nodiscard]] bool sameName(const Entry& entry, std::string_view name) const;
  void growIndex();

  std::vector<Entry> entries_;
  std::string names_;          // all names, one after another
  std::vector<std::int32_t> slots_;  // open addressing: entry index, or -1 for free
  std::size_t indexed_ = 0;    // distinct names in the index
};

}  // namespace tavrin
