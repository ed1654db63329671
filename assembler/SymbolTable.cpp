#include "assembler/SymbolTable.h"

#include "assembler/SourceText.h"

namespace tavrin {

namespace {

constexpr std::size_t kInitialEntries = 256;
constexpr std::size_t kInitialSlots = 512;  // a power of two, at least twice the entries

// FNV-1a over the upper-cased name.
std::uint32_t foldedHash(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(source::toUpper(c));
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

SymbolTable::SymbolTable() : slots_(kInitialSlots, -1) {
  entries_.reserve(kInitialEntries);
  names_.reserve(kInitialEntries * 8);
}

bool SymbolTable::sameName(const Entry& entry, std::string_view name) const {
  if (entry.nameLength != name.size()) return false;
  const char* stored = names_.data() + entry.nameOffset;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (source::toUpper(stored[i]) != source::toUpper(name[i])) return false;
  }
  return true;
}

int SymbolTable::find(std::string_view name) const {
  if (name.empty()) return -1;
  const std::uint32_t hash = foldedHash(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::int32_t index = slots_[slot];
    if (index < 0) return -1;
    const Entry& entry = entries_[static_cast<std::size_t>(index)];
    if (entry.hash == hash && sameName(entry, name)) return index;
  }
}

int SymbolTable::append(std::string_view name, std::int32_t value) {
  return add(name, value, true);
}

int SymbolTable::appendUndefined(std::string_view name) { return add(name, 0, false); }

int SymbolTable::add(std::string_view name, std::int32_t value, bool defined) {
  const auto index = static_cast<std::int32_t>(entries_.size());
  const std::uint32_t hash = foldedHash(name);
  entries_.push_back({static_cast<std::uint32_t>(names_.size()),
                      static_cast<std::uint32_t>(name.size()), hash, value, defined});
  names_.append(name);
  if (name.empty()) return index;  // an empty name is never found

  // Only the first entry of a name goes into the index.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::int32_t other = slots_[slot];
    if (other < 0) {
      slots_[slot] = index;
      if (++indexed_ * 2 > slots_.size()) growIndex();
      return index;
    }
    const Entry& entry = entries_[static_cast<std::size_t>(other)];
    if (entry.hash == hash && sameName(entry, name)) return index;
  }
}

void SymbolTable::growIndex() {
  std::vector<std::int32_t> old(slots_.size() * 2, -1);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const std::int32_t index : old) {
    if (index < 0) continue;
    std::size_t slot = entries_[static_cast<std::size_t>(index)].hash & mask;
    while (slots_[slot] >= 0) slot = (slot + 1) & mask;
    slots_[slot] = index;
  }
}

std::string_view SymbolTable::nameAt(int index) const {
  if (index < 0 || index >= count()) return {};
  const Entry& entry = entries_[static_cast<std::size_t>(index)];
  return std::string_view(names_).substr(entry.nameOffset, entry.nameLength);
}

std::int32_t SymbolTable::valueAt(int index) const {
  if (index < 0 || index >= count()) return 0;
  const Entry& entry = entries_[static_cast<std::size_t>(index)];
  return entry.defined ? entry.value : 0;
}

bool SymbolTable::isDefined(int index) const {
  return index >= 0 && index < count() && entries_[static_cast<std::size_t>(index)].defined;
}

void SymbolTable::setValue(int index, std::int32_t value) {
  if (index < 0 || index >= count()) return;
  Entry& entry = entries_[static_cast<std::size_t>(index)];
  entry.value = value;
  entry.defined = true;
}

int SymbolTable::lastUndefined() const {
  for (int index = count() - 1; index >= 0; --index) {
    if (!entries_[static_cast<std::size_t>(index)].defined) return index;
  }
  return -1;
}

}  // namespace tavrin
