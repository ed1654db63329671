#include "machine/MachineState.h"

#include <algorithm>
#include <string_view>

#include "machine/DeviceBus.h"

namespace tavrin {

namespace {

struct BannerText {
  int line;
  int column;
  std::string_view text;
};

constexpr BannerText kBannerTexts[] = {
    {3, 15, "Welcome to 6800/11 Zovaviva"},
    {4, 16, "[Tavrin teaching environment]"},
    {6, 15, "Display  Buffer @ 0xFB00"},
    {7, 16, "comprises 54 x 20 chars"},
    {9, 15, "Key input port @ 0xFFF0,1"},
    {10, 15, "Mouse X,Y port @ 0xFFF2,3"},
    {12, 13, "Interrupt  Reset @ 0xFFFE,F"},
    {13, 13, "Vectors    NMI   @ 0xFFFC,D"},
    {14, 24, "SWI   @ 0xFFFA,B"},
    {15, 24, "IRQ   @ 0xFFF8,9"},
    {17, 9, "Report problems to your course instructor"},
};

// A frame of '#' around the screen, with the texts above laid into it.
constexpr std::array<char, kDisplaySize> makeBanner() {
  std::array<char, kDisplaySize> banner{};
  for (int line = 0; line < kDisplayRows; ++line) {
    for (int column = 0; column < kDisplayColumns; ++column) {
      const bool frame = line == 0 || line == kDisplayRows - 1 || column == 0 ||
                         column == kDisplayColumns - 1;
      banner[static_cast<std::size_t>(line * kDisplayColumns + column)] = frame ? '#' : ' ';
    }
  }
  for (const BannerText& t : kBannerTexts) {
    for (std::size_t i = 0; i < t.text.size(); ++i) {
      banner[static_cast<std::size_t>(t.line * kDisplayColumns + t.column) + i] = t.text[i];
    }
  }
  return banner;
}

constexpr bool textsFitInsideFrame() {
  for (const BannerText& t : kBannerTexts) {
    if (t.line < 1 || t.line > kDisplayRows - 2 || t.column < 1) return false;
    if (t.column + static_cast<int>(t.text.size()) > kDisplayColumns - 1) return false;
  }
  return true;
}
static_assert(textsFitInsideFrame(), "a banner text would overwrite the frame");

constexpr std::array<char, kDisplaySize> kBanner = makeBanner();

}  // namespace

std::string_view welcomeBanner() { return {kBanner.data(), kBanner.size()}; }

void MachineState::writeBanner() {
  std::copy(kBanner.begin(), kBanner.end(), memory.begin() + kDisplayStart);
  memory[kDisplayStart + kDisplaySize] = 0;
}

void MachineState::reset() {
  PC = read16(kResetVector);
  A = B = X = Y = 0;
  SP = kInitialStack;
  CCR = isExact(cpuModel) ? ccr::Unused | ccr::I : ccr::Unused;
  pendingInterrupts = 0;
  halted = false;
  stopped = false;
  cycles = 0;
  if (devices == nullptr || devices->board().teachingScreen) writeBanner();
}

}  // namespace tavrin
