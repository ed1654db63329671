#pragma once

// The entries of a TOML table in the order the file writes them (toml++ keeps them sorted
// by key), so that the messages and checks of the exercise and board readers follow the
// file.

#include <toml++/toml.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace tavrin {

inline std::vector<std::pair<const toml::key*, const toml::node*>> inFileOrder(const toml::table& table) {
  std::vector<std::pair<const toml::key*, const toml::node*>> out;
  for (auto&& [key, node] : table) out.emplace_back(&key, &node);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    const toml::source_position& pa = a.first->source().begin;
    const toml::source_position& pb = b.first->source().begin;
    return pa.line != pb.line ? pa.line < pb.line : pa.column < pb.column;
  });
  return out;
}

}  // namespace tavrin
