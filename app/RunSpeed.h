#pragma once

// How fast the Run button runs a program. Watch executes one instruction per pass of the
// Run loop and brings every control up to date after it, so that each step can be
// followed. Fast executes time-sliced batches of instructions through the debugger and
// shows the machine once a frame of the screen, for programs that run millions of
// instructions (delay loops, animations on the Display tab).
//
// RunSpeedBox is the drop-down list beside Step and Run that chooses it. The choice is
// kept in the program's settings from one start to the next; Watch is the default.

#include <QComboBox>

class QSettings;

namespace tavrin {

enum class RunSpeed : int { Watch = 0, Fast = 1 };

class RunSpeedBox : public QComboBox {
  Q_OBJECT

 public:
  explicit RunSpeedBox(QWidget* parent);

  [[nodiscard]] RunSpeed speed() const;
  void setSpeed(RunSpeed speed);

  // A value in the settings that names no speed leaves the box as it is.
  void save(QSettings& settings) const;
  void restore(const QSettings& settings);
};

}  // namespace tavrin
