#include "app/RunInputFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/KeyCodes.h"
#include "emulator/RunController.h"
#include "views/DisplayView.h"

namespace tavrin {

RunInputFilter::RunInputFilter(MachineState& state, RunController& run) : state_(state), run_(run) {
  QCoreApplication::instance()->installEventFilter(this);
}

RunInputFilter::~RunInputFilter() { QCoreApplication::instance()->removeEventFilter(this); }

bool RunInputFilter::eventFilter(QObject* receiver, QEvent* event) {
  const QEvent::Type type = event->type();
  const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
  const bool button = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                      type == QEvent::MouseButtonDblClick;
  if (!key && !button) return false;
  // The window of a widget hands the event on to the widget.
  if (!receiver->isWidgetType()) return false;

  if (key) {
    const auto code = virtualKeyCode(*static_cast<QKeyEvent*>(event));
    if (!code) return false;
    if (storeKey(state_, *code) == KeyClass::Escape) {
      run_.stop();
      return true;
    }
    return false;
  }
  const auto* mouse = static_cast<QMouseEvent*>(event);
  const bool down = type != QEvent::MouseButtonRelease;
  if (mouse->button() == Qt::LeftButton) storeMouseButton(state_, MouseButton::Left, down);
  if (mouse->button() == Qt::RightButton) storeMouseButton(state_, MouseButton::Right, down);
  return false;
}

}  // namespace tavrin
