#pragma once

// Small helpers for reading back what a widget shows.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <cstdlib>
#include <functional>

namespace tavrin::test {

inline QImage grabImage(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Each channel within `tolerance` of the expected one.
inline bool near(const QColor& actual, const QColor& expected, int tolerance = 0) {
  return std::abs(actual.red() - expected.red()) <= tolerance &&
         std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// The smallest rectangle holding every pixel of `area` that `match` accepts; empty if none.
inline QRect boundingBox(const QImage& image, const QRect& area,
                         const std::function<bool(const QColor&)>& match) {
  QRect box;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (match(image.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

inline int countPixels(const QImage& image, const QRect& area,
                       const std::function<bool(const QColor&)>& match) {
  int count = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (match(image.pixelColor(x, y))) ++count;
    }
  }
  return count;
}

}  // namespace tavrin::test
