#pragma once

// While a Run is active this filter sees every key and mouse-button event of the
// application before it goes its normal way: Esc stops the Run (and goes no further),
// every other key stores its virtual-key code in a key port, and a mouse button sets or
// clears its bit in a mouse port. Keys and buttons of the character class end a WAI.
// It installs itself on the application when constructed and leaves when destroyed.
//
// Qt offers an input event to the widget it is for and then to that widget's parents
// while none accepts it; storing a port is the same however often it is done, so the
// filter need not tell those deliveries apart.

#include <QObject>

namespace tavrin {

struct MachineState;
class RunController;

class RunInputFilter : public QObject {
  Q_OBJECT

 public:
  RunInputFilter(MachineState& state, RunController& run);
  ~RunInputFilter() override;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  MachineState& state_;
  RunController& run_;
};

}  // namespace tavrin
