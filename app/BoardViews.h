#pragma once

// What the window shows of its board: the Board box, the Terminal tab with the console's
// output and the keys typed into it, the Ports tab with the parallel ports' LEDs and
// switches, and the CPU box, which a board that names its chip sets and disables.
//
// Choosing a board makes the machine that board (Workbench::setBoard) and resets it as
// Stop does; a board that cannot be made leaves everything as it was and says why in the
// output pane. The Terminal tab is there on boards with a console, the Ports tab on
// boards with parallel ports; the Display tab, the teaching machine's screen, only on the
// teaching board. Each program file keeps its board (BoardBox), and a file loaded
// without one keeps the board the window is on.

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QComboBox;
class QSettings;
class QTabWidget;
class QWidget;

namespace tavrin {

class BoardBox;
class PortsPane;
class TerminalPane;
class Workbench;

class BoardViews : public QObject {
  Q_OBJECT

 public:
  // What the window does around a change of board.
  struct Window {
    std::function<void()> endRun;             // before: a Run in progress ends
    std::function<void()> afterChange;        // after: the machine shown as reset
    std::function<void(const QString&)> say;  // a line in the output pane
    std::function<QString()> askBoardFile;    // the file dialog; empty when cancelled
    std::function<QString()> programPath;     // the program's file, empty when unnamed
  };

  // The tabs go on `tabs` after the others while the board has what they show, each page
  // with `pageMargins`; `displayTab` is the teaching screen's.
  BoardViews(Workbench& workbench, BoardBox* box, QComboBox* cpuBox, QTabWidget* tabs, int displayTab,
             QMargins pageMargins, Window window, QObject* parent);
  ~BoardViews() override;

  // The index of the Terminal and of the Ports tab; -1 while the board has none.
  [[nodiscard]] int terminalTab() const;
  [[nodiscard]] int portsTab() const;

  // Makes the machine the board `value` (a built-in board's name or a board file's path);
  // false, with the reason in the output pane, when it cannot be.
  bool choose(const QString& given);
  [[nodiscard]] const QString& current() const { return current_; }

  // A program file was loaded or saved: its board comes back, or it keeps this one.
  void programLoaded(const QString& path);
  void programSaved(const QString& path);

  // The Terminal and the Ports as the machine stands (once a frame during a Run).
  void refresh();
  // A Run began: with the Terminal shown, the keys go to it.
  void runStarted();

  [[nodiscard]] TerminalPane* terminal() const { return terminal_; }
  [[nodiscard]] PortsPane* ports() const { return ports_; }
  [[nodiscard]] BoardBox* box() const { return box_; }

  void save(QSettings& settings) const;
  void restore(const QSettings& settings);

 private:
  void chosenInBox(int index);
  void showTabsOfBoard();
  void showTab(QWidget* page, const QString& caption, bool shown);

  Workbench& workbench_;
  BoardBox* box_;
  QComboBox* cpuBox_;
  QTabWidget* tabs_;
  int displayTab_;
  Window window_;
  TerminalPane* terminal_;
  PortsPane* ports_;
  // The tabs' pages, kept while their tab is not on the strip (the strip deletes those on it).
  QPointer<QWidget> terminalPage_;
  QPointer<QWidget> portsPage_;
  QString current_;
};

}  // namespace tavrin
