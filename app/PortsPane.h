#pragma once

// The Ports tab: a row for every parallel port of the board, its eight pins from bit 7 on
// the left to bit 0 on the right under their numbers. A pin the port drives (its DDR bit
// is 1) is an LED, lit for 1; an input pin is a switch the user sets, up for 1. Right of
// them the control lines that are inputs (a PIA's CA1 and CA2, CB1 and CB2) are switches
// too, and those driven by the chip LEDs. The pane shows the ports the workbench gives
// (show()), once a frame during a Run; a switch sets the port's inputs at once. The
// pins' levels are given in hex at the end of the row, as a program reads the port.

#include <QAbstractButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "machine/Device.h"

class QGridLayout;
class QLabel;

namespace tavrin {

class PortBit;

class PortsPane : public QWidget {
  Q_OBJECT

 public:
  explicit PortsPane(QWidget* parent = nullptr);

  // The ports as they are now; a new board's ports make new rows.
  void show(const std::vector<PortView>& ports);
  // Where a switch sends the port's new inputs: the port, its switches, its control lines.
  void setSwitchHandler(std::function<void(std::size_t, std::uint8_t, std::uint8_t)> handler) {
    switched_ = std::move(handler);
  }

  // The pin `bit` (0 to 7) of port `port`, and its control line `line` (0 or 1).
  [[nodiscard]] PortBit* pin(std::size_t port, int bit) const;
  [[nodiscard]] PortBit* controlLine(std::size_t port, int line) const;

 private:
  struct Row {
    QLabel* name;
    QLabel* value;               // the pins' levels in hex
    std::vector<PortBit*> pins;  // bit 0 first
    std::vector<PortBit*> lines;
  };
  void build(const std::vector<PortView>& ports);
  void flip(std::size_t port);

  QGridLayout* grid_;
  std::vector<Row> rows_;
  std::vector<PortView> shown_;
  std::function<void(std::size_t, std::uint8_t, std::uint8_t)> switched_;
};

// One pin or control line of a port: an LED when the chip drives it, else a switch, a
// checkable button checked for 1 (Space or a click flips it).
class PortBit : public QAbstractButton {
  Q_OBJECT

 public:
  PortBit(const QString& name, QWidget* parent);

  // `output`: an LED showing `level`; otherwise a switch set to `level`.
  void showPin(bool output, bool level);
  [[nodiscard]] bool isOutput() const { return output_; }
  [[nodiscard]] bool level() const { return output_ ? level_ : isChecked(); }

  [[nodiscard]] QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void describe();

  QString name_;  // "PIA A bit 3"
  bool output_ = false;
  bool level_ = false;
};

}  // namespace tavrin
