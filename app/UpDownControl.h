#pragma once

// The up-down arrows beside the Break At value: each click (and the Up and Down keys in
// the value edit) steps the number the edit shows by one within the range and writes it
// back, in decimal ("%d") for base 10 or as "0x" and four hexadecimal digits for base 16.
// An empty range (minimum = maximum) does nothing.

#include <QWidget>

class QToolButton;

namespace tavrin {

class ConvertEdit;

class UpDownControl : public QWidget {
  Q_OBJECT

 public:
  UpDownControl(ConvertEdit* buddy, QWidget* parent);

  void setRange(int minimum, int maximum);
  void setBase(int base);  // 10 or 16
  void setPosition(int position);
  [[nodiscard]] int minimum() const { return minimum_; }
  [[nodiscard]] int maximum() const { return maximum_; }
  [[nodiscard]] int base() const { return base_; }
  [[nodiscard]] int position() const { return position_; }

  // Reads the buddy's number, steps it and writes the buddy.
  void stepBy(int steps);

  [[nodiscard]] QToolButton* upButton() const { return up_; }
  [[nodiscard]] QToolButton* downButton() const { return down_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  ConvertEdit* buddy_;
  QToolButton* up_;
  QToolButton* down_;
  int minimum_ = 0;
  int maximum_ = 0;
  int base_ = 10;
  int position_ = 0;
};

}  // namespace tavrin
