#pragma once

// The running count of a Fast Run: the instructions executed and the machine cycles
// counted since the reset, in a small box at the bottom right of the output pane. It is
// shown while a Fast Run goes on and brought up to date with the other controls once a
// frame; the text under it stays as it is, and the pane can still be scrolled.

#include <QLabel>

#include <cstdint>
#include <string>

class QAbstractScrollArea;

namespace tavrin {

class RunCounter : public QLabel {
  Q_OBJECT

 public:
  explicit RunCounter(QAbstractScrollArea* pane);

  // The count as it stands; showCount() shows it.
  void count(std::uint64_t instructions, std::uint64_t cycles);
  void showCount();
  // "1,234,567 instructions, 4,567,890 cycles"
  [[nodiscard]] QString countText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();

  QAbstractScrollArea* pane_;
  std::uint64_t instructions_ = 0;
  std::uint64_t cycles_ = 0;
};

// The digits of `value` in groups of three, separated by commas.
std::string groupedDigits(std::uint64_t value);

}  // namespace tavrin
