#include "app/TabStrip.h"

#include <QProxyStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

// A box as tall as the tabs, holding its widget at the top: the strip puts a corner
// widget beside the tabs, as tall as they are at most.
class CornerBox : public QWidget {
 public:
  CornerBox(QWidget* widget, const QTabBar* tabs) : tabs_(tabs) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(widget, 0, Qt::AlignTop | Qt::AlignRight);
    box->addStretch();
  }

  [[nodiscard]] QSize sizeHint() const override {
    const QSize content = QWidget::sizeHint();
    return {content.width(), std::max(content.height(), tabs_->sizeHint().height())};
  }

 private:
  const QTabBar* tabs_;
};

// Up to this many tabs share one width; more (a board's tabs) are each as wide as their
// caption, with half the room beside it, so that they still fit beside the address.
constexpr int kEvenTabs = 4;

int visibleTabs(const QTabBar* bar) {
  int shown = 0;
  for (int i = 0; i < bar->count(); ++i) shown += bar->isTabVisible(i) ? 1 : 0;
  return shown;
}

// The application's style, with one character of room each side of a tab's caption.
class NarrowTabStyle : public QProxyStyle {
 public:
  explicit NarrowTabStyle(const QTabBar* tabs) : tabs_(tabs) {}

  [[nodiscard]] int pixelMetric(PixelMetric metric, const QStyleOption* option,
                                const QWidget* widget) const override {
    if (metric == PM_TabBarTabHSpace) {
      const int room = tabs_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
      return visibleTabs(tabs_) > kEvenTabs ? room : 2 * room;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

 private:
  const QTabBar* tabs_;
};

}  // namespace

FixedWidthTabBar::FixedWidthTabBar(QWidget* parent) : QTabBar(parent) {
  auto* style = new NarrowTabStyle(this);
  style->setParent(this);  // a widget does not own the style it is given
  setStyle(style);
}

QSize FixedWidthTabBar::tabSizeHint(int index) const {
  QSize size = QTabBar::tabSizeHint(index);
  if (visibleTabs(this) > kEvenTabs) return size;
  for (int i = 0; i < count(); ++i) size.setWidth(std::max(size.width(), QTabBar::tabSizeHint(i).width()));
  return size;
}

TabStrip::TabStrip(QWidget* parent) : QTabWidget(parent) { setTabBar(new FixedWidthTabBar); }

void TabStrip::setCornerLabel(QWidget* widget) {
  setCornerWidget(new CornerBox(widget, tabBar()), Qt::TopRightCorner);
}

QSize TabStrip::minimumSizeHint() const {
  const QSize least = QTabWidget::minimumSizeHint();
  const QWidget* corner = cornerWidget(Qt::TopRightCorner);
  const int tabs = tabBar()->sizeHint().width() + (corner != nullptr ? corner->sizeHint().width() : 0);
  return {std::max(least.width(), tabs), least.height()};
}

QRect TabStrip::pageRectAt(QSize size) const {
  QStyleOptionTabWidgetFrame option;
  initStyleOption(&option);
  option.rect = QRect(QPoint(0, 0), size);
  return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this);
}

}  // namespace tavrin
