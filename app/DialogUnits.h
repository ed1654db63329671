#pragma once

// Dialog units: the window's layout is given in units of the dialog font, a quarter of
// its average character width across and an eighth of its character height down, so the
// window keeps its proportions whatever font the system has.

#include <QFont>
#include <QRect>

namespace tavrin {

class DialogUnits {
 public:
  // Base units in pixels: the average character width and the character height.
  constexpr DialogUnits(int baseX, int baseY) : baseX_(baseX > 0 ? baseX : 1), baseY_(baseY > 0 ? baseY : 1) {}

  // The average width is that of the 52 letters, rounded as the units have always been:
  // (width / 26 + 1) / 2 in integers.
  static DialogUnits forFont(const QFont& font);

  [[nodiscard]] constexpr int baseX() const { return baseX_; }
  [[nodiscard]] constexpr int baseY() const { return baseY_; }

  // One coordinate, rounded to the nearest pixel.
  [[nodiscard]] constexpr int x(int units) const { return scale(units, baseX_, 4); }
  [[nodiscard]] constexpr int y(int units) const { return scale(units, baseY_, 8); }

  // A rectangle given as x, y, width, height in units. The edges are converted, not the
  // sizes, so controls that touch in units touch in pixels.
  [[nodiscard]] constexpr QRect toPixels(int left, int top, int width, int height) const {
    const int l = x(left);
    const int t = y(top);
    return {l, t, x(left + width) - l, y(top + height) - t};
  }
  [[nodiscard]] constexpr QRect toPixels(const QRect& units) const {
    return toPixels(units.x(), units.y(), units.width(), units.height());
  }

 private:
  // value * numerator / denominator, halves rounded away from zero.
  static constexpr int scale(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
  }

  int baseX_;
  int baseY_;
};

}  // namespace tavrin
