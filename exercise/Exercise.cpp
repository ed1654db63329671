#include "exercise/Exercise.h"

#include <array>
#include <utility>
#include <vector>

namespace tavrin::exercise {

namespace {

constexpr std::array<std::pair<EndKind, std::string_view>, 11> kEndNames = {{
    {EndKind::Finished, "finished"},
    {EndKind::End, "end"},
    {EndKind::Loop, "loop"},
    {EndKind::Break, "break"},
    {EndKind::Hcf, "hcf"},
    {EndKind::Wait, "wait"},
    {EndKind::Limit, "limit"},
    {EndKind::Undefined, "undefined"},
    {EndKind::Stop, "stop"},
    {EndKind::Monitor, "monitor"},
    {EndKind::Serial, "serial"},
}};

bool boardEnding(EndKind kind) { return kind == EndKind::Monitor || kind == EndKind::Serial; }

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

bool modelCanEnd(CpuModel model, EndKind kind) {
  switch (kind) {
    case EndKind::Undefined: return model == CpuModel::MC6800;
    case EndKind::Stop: return model == CpuModel::MC68HC11;
    default: return true;
  }
}

std::string endKindNames(CpuModel model, bool board) {
  std::vector<std::string_view> names;
  for (const auto& [k, name] : kEndNames) {
    if (modelCanEnd(model, k) && (board || !boardEnding(k))) names.push_back(name);
  }
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
    out += names[i];
  }
  return out;
}

}  // namespace tavrin::exercise

namespace tavrin::exercise {

bool hasConsole(const Exercise& exercise) {
  if (!exercise.board) return false;
  for (const BoardDevice& d : exercise.board->devices) {
    if (d.console) return true;
  }
  return false;
}

bool hasMonitor(const Exercise& exercise) { return exercise.board && exercise.board->monitor.has_value(); }

}  // namespace tavrin::exercise
