#pragma once

// The tab strip of the window: tabs all as wide as the widest caption, with one character
// of room each side of it (less than most styles give, so that a fourth tab fits beside
// the address label at the window's default size; a fifth and sixth, a board's, make each
// tab as wide as its caption with half that room), a widget in the corner beside the
// tabs, and where a page lies inside the strip for a given size of the strip, as the
// style lays it out.

#include <QTabBar>
#include <QTabWidget>

namespace tavrin {

class FixedWidthTabBar : public QTabBar {
  Q_OBJECT

 public:
  explicit FixedWidthTabBar(QWidget* parent = nullptr);

 protected:
  [[nodiscard]] QSize tabSizeHint(int index) const override;
  [[nodiscard]] QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};

class TabStrip : public QTabWidget {
  Q_OBJECT

 public:
  explicit TabStrip(QWidget* parent = nullptr);

  // `widget` sits in the strip's top right corner, beside the tabs, at the top of a box
  // as tall as the tabs.
  void setCornerLabel(QWidget* widget);

  // The rectangle of a page, in the strip's coordinates, when the strip is `size` large.
  [[nodiscard]] QRect pageRectAt(QSize size) const;

  // Never narrower than its tabs and the corner widget side by side, so that every tab
  // stays in view at any font size.
  [[nodiscard]] QSize minimumSizeHint() const override;
};

}  // namespace tavrin
