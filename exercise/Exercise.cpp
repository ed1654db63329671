#include "exercise/Exercise.h"

#include <array>
#include <utility>

namespace tavrin::exercise {

namespace {

constexpr std::array<std::pair<EndKind, std::string_view>, 7> kEndNames = {{
    {EndKind::Finished, "finished"},
    {EndKind::End, "end"},
    {EndKind::Loop, "loop"},
    {EndKind::Break, "break"},
    {EndKind::Hcf, "hcf"},
    {EndKind::Wait, "wait"},
    {EndKind::Limit, "limit"},
}};

}  // namespace

std::string_view endKindName(EndKind kind) {
  for (const auto& [k, name] : kEndNames) {
    if (k == kind) return name;
  }
  return "";
}

std::optional<EndKind> endKindNamed(std::string_view name) {
  for (const auto& [k, n] : kEndNames) {
    if (n == name) return k;
  }
  return std::nullopt;
}

}  // namespace tavrin::exercise
