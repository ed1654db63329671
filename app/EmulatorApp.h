#pragma once

// The application: the Qt application object and the one main window, run modally. The
// program ends when the window closes. `tavrin FILE` opens with FILE loaded, and
// `--board NAME|FILE.toml` on that board rather than the one the file keeps. The window
// opens at the size it had when it was last closed, kept with QSettings.

#include <QApplication>

namespace tavrin {

class EmulatorApp {
 public:
  EmulatorApp(int& argc, char** argv);

  // Shows the window (with the file of the command line loaded, if one was given) and
  // returns when it has been closed.
  int run();

 private:
  QApplication application_;
};

}  // namespace tavrin
