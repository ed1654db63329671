#pragma once

// The main window: the source editor, the tab pane with the Memory, Display and
// Reference views, the register and flag readouts, the base converter's keypad, the
// output pane, the Break At condition, the CPU model and the Step, Run and Stop buttons.
//
// The window owns the one machine. Every text it shows is a member bound to its control;
// updateData(false) pushes the members into the controls and updateData(true) takes the
// user's input back. A push writes a control only when its text would change, so the
// editor keeps its scroll position, its undo history and its modified mark through every
// refresh, and a refresh after each instruction touches only what the instruction changed.
//
// The window's code is split by subject: EmulatorDlg.cpp (construction, the data
// exchange, colours, Break At, interrupts), EmulatorDlgLayout.cpp (the controls, their
// layouts and the remembered size), EmulatorDlgInput.cpp (window-level keys, clicks and drops, closing,
// the About box, painting during a Run), EmulatorDlgActions.cpp (the commands as actions,
// with their keys, tooltips and when each can be done), EmulatorDlgRun.cpp (Step, Run,
// Stop, the Run's timer), EmulatorDlgFastRun.cpp (the Run's Fast slices), EmulatorDlgExercise.cpp (Check
// Exercise, Load Failing Case),
// EmulatorDlgViews.cpp (the tabs and what they show), EmulatorDlgFiles.cpp (Load, Save,
// drop, Clear), EmulatorDlgConverter.cpp (the keypad) and EmulatorDlgDebug.cpp (the
// breakpoints, Step Back, Step Over, Step Out, Run to Cursor, the marks of what a command
// changed, values typed over the readouts, the Listing tab), EmulatorDlgBoard.cpp (the
// Board box with the Terminal and Ports tabs, BoardViews.h, and the device registers'
// marks in the Memory tab).

#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QPalette>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/DebugKeys.h"
#include "app/DialogUnits.h"
#include "app/ExerciseCheck.h"
#include "app/FastRunPacer.h"
#include "app/FileText.h"
#include "app/RunInputFilter.h"
#include "debugger/CommandChanges.h"
#include "debugger/Debugger.h"
#include "machine/MachineState.h"
#include "views/BaseConverter.h"
#include "views/MemoryView.h"
#include "views/RegisterPanel.h"

class QAbstractButton;
class QAction;
class QBoxLayout;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QSettings;
class QSplitter;
class QTabWidget;
class QTimer;

namespace tavrin {

class BoardBox;
class BoardViews;
class BreakpointStrip;
class ConvertEdit;
class DebugStrip;
class FileDialogs;
class GoToAddress;
class HelpWindow;
class HoverButton;
class LineNumberEdit;
class ListingPane;
class CallStackPane;
class Readout;
class RegisterMarks;
class RunCounter;
class RunSpeedBox;
class SavedSource;
class SyntaxBox;
class UpDownControl;
class ViewPane;
class WindowAccess;
class WindowZoom;
class Workbench;
struct StopReport;

class EmulatorDlg : public QDialog {
  Q_OBJECT

 public:
  enum Tab : int { kMemoryTab = 0, kDisplayTab = 1, kReferenceTab = 2, kListingTab = 3 };

  explicit EmulatorDlg(QWidget* parent = nullptr);
  ~EmulatorDlg() override;

  // The questions of the file commands (tests answer them without a modal dialog).
  void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);

  // Loads a file as Load does once its dialog has chosen it; a failure shows the file
  // error and leaves the editor as it was.
  bool loadFile(const QString& path);

  [[nodiscard]] const MachineState& machine() const { return *state_; }
  // A Run (or Step Over, Step Out, Run to Cursor) is in progress: its timer drives it.
  [[nodiscard]] bool isRunning() const { return runActive_; }
  [[nodiscard]] const QString& filePath() const { return filePath_; }
  [[nodiscard]] TextFormat fileFormat() const { return fileFormat_; }
  [[nodiscard]] std::uint32_t viewBase() const { return viewBase_; }
  // Instructions executed since the window opened (for the benchmark).
  [[nodiscard]] std::uint64_t executedInstructions() const { return executed_; }
  // Frames a Fast Run has shown since the window opened (for the benchmark).
  [[nodiscard]] std::uint64_t framesShown() const { return framesShown_; }
  [[nodiscard]] const DialogUnits& dialogUnits() const { return units_; }
  // The size the window opens at the first time: the layout table's.
  [[nodiscard]] QSize defaultSize() const;

  // The window's size, its maximised state and the splitters' places, kept from one run
  // to the next (the program passes its own settings; tests pass a file of their own).
  void saveSettings(QSettings& settings) const;
  void restoreSettings(const QSettings& settings);

  // The commands, as their buttons run them.
  void onStep();
  void onRun();
  void onStop();
  // Pause: ends a Run where it is, without the reset (EmulatorDlgRun.cpp).
  void onPause();
  void onLoad();
  void onSave();
  void onClear();
  void onInterruptRequest();
  void onNonMaskableInterrupt();
  void showAbout();
  // F1: the user guide in its window.
  void showHelp();
  // Go to Address (Ctrl+G): the Memory tab scrolled to `address`, the byte marked.
  [[nodiscard]] GoToAddress* goToAddress() const { return goTo_; }
  void showMemoryAt(std::uint16_t address);

  // The debugger's commands, as their buttons and keys run them (EmulatorDlgDebug.cpp).
  void onStepBack();
  void onStepOver();
  void onStepOut();
  void onRunToCursor();
  void toggleBreakpointAtCursor();
  [[nodiscard]] BreakpointStrip* breakpointStrip() const { return breakpoints_; }
  // The window of the call stack and the watchpoints, made when first asked for.
  CallStackPane* callStackPane();
  [[nodiscard]] DebugStrip* debugStrip() const { return debugStrip_; }
  [[nodiscard]] ListingPane* listingPane() const { return listing_; }
  [[nodiscard]] WindowZoom* zoom() const { return zoom_; }
  // The Board box, the Terminal and Ports tabs (BoardViews.h).
  [[nodiscard]] BoardViews* boardViews() const { return boards_; }

  // Check Exercise...: asks for an exercise file and checks the editor's program against
  // it (EmulatorDlgExercise.cpp).
  void onCheckExercise();
  // The same for the file at `path`; false when it could not be read or understood (the
  // reason is shown). The results come into the output pane when the cases have run.
  bool checkExercise(const QString& path);
  [[nodiscard]] bool checkingExercise() const { return exerciseCheck_.running(); }
  // The cases that failed in the last check, by name, in the exercise's order.
  [[nodiscard]] QStringList failingCaseNames() const;
  // Load Failing Case: assembles the editor's program as the check did and puts the
  // presets of the failing case `index` (of failingCaseNames) into the machine.
  bool loadFailingCase(int index);

  // The window's commands as actions, with their keys and tooltips, enabled when the
  // command can be done (EmulatorDlgActions.cpp).
  enum class Command {
    Step, Run, Stop, StepBack, StepOver, StepOut, RunToCursor, ToggleBreakpoint,
    Load, Save, Clear, CheckExercise, LoadFailingCase, Pause
  };
  [[nodiscard]] QAction* action(Command command) const;

 signals:
  // A Run began or ended. A Run ends in the window's own handling of an event (Stop, Esc,
  // a break, closing, ...), after which the window shows its end.
  void runningChanged(bool running);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;  // a new system palette: the other colour variant

 private:
  // The Memory tab's entries of the context menu; `byte` is the one under the pointer.
  void addMemoryActions(QMenu& menu, std::optional<std::uint16_t> byte);
  // --- construction (EmulatorDlg.cpp, EmulatorDlgLayout.cpp) ---
  void buildControls();
  void buildEditorColumn(QSplitter* splitter);
  void buildViewTabs(QSplitter* splitter);
  void buildOutputRow(QSplitter* splitter);
  QBoxLayout* buildCommandRow();
  QWidget* buildRegisterPanel();
  QWidget* buildFlags();
  QWidget* buildConverter();
  void divideSplitters();
  // The Board box's views and their hook-up (EmulatorDlgBoard.cpp).
  void buildBoard(BoardBox* box);
  [[nodiscard]] int sourceHandle() const;
  [[nodiscard]] int outputHandle() const;
  void connectControls();
  void initDialog();
  static QLabel* makeLabel(QWidget* parent, const QString& text, Qt::Alignment alignment = Qt::AlignLeft,
                           bool enabled = true);
  static Readout* makeReadout(QWidget* parent, int id, const QString& text, int lineWidth = 1);
  static HoverButton* makeHoverButton(QWidget* parent, int id, const QString& text);

  // --- data exchange and refresh (EmulatorDlg.cpp) ---
  void updateData(bool fromControls);
  void setSourceText(const QString& text);
  [[nodiscard]] const QString& editorText();
  [[nodiscard]] bool sourceModified() const;
  void setSourceModified(bool modified);
  void appendOutput(const QString& text);
  void pushOutput();
  void pushRegisters();
  void applyBreakColours();
  void applyColours();
  void onBreakConditionChosen();
  void onCpuChosen();
  void raiseInterrupt(Interrupt which, const QString& message);
  [[nodiscard]] BreakSetting breakSetting();

  // --- actions (EmulatorDlgActions.cpp) ---
  void buildActions();
  void bindButton(QAbstractButton* button, Command command);
  void updateActions();
  void rebuildFailingCaseMenu();
  [[nodiscard]] bool programCanExecute() const;
  bool claimShortcut(QKeyEvent* event);

  // --- input (EmulatorDlgInput.cpp) ---
  bool windowKey(QObject* receiver, QKeyEvent* event);
  bool fileDrop(QEvent* event);
  bool deferPaint();
  void paintDeferred(bool now);

  // --- Step, Run, Stop (EmulatorDlgRun.cpp) ---
  bool assembleIfChanged(bool restoreBanner);
  void afterSourceReplaced();
  bool showAssembly(const AssemblyResult& result, bool restoreBanner);
  void stepOnce();
  void executeAndShow();
  void runPass();
  void showInstruction(std::uint16_t ir);
  void startRun();
  void runTick();
  void endRun();
  void pauseRun(bool paused);
  void haltAndCatchFire(const StopReport& report);
  void showStopReport(const StopReport& report);

  // --- Fast Run and the paced speeds (EmulatorDlgFastRun.cpp) ---
  void runFastSlice();
  void runPacedPass();
  // Counts what the workbench's last tick ran since `before` and notes the frame to show.
  std::uint64_t noteTick(std::uint64_t before);
  void showFrame();
  void endFastRun();

  // --- exercises (EmulatorDlgExercise.cpp) ---
  void addExerciseActions(QMenu& menu);
  void takeCheckReport();

  // --- the debugger (EmulatorDlgDebug.cpp) ---
  enum class RunCommand { Run, StepOver, StepOut, ToCursor };
  void initDebugger();
  void runDebugCommand(DebugCommand command);
  void beginRunCommand(RunCommand command);
  bool startRunCommand();
  void finishRunCommand(bool endsInReset);
  void beginCommand();
  void showChanges();
  void clearChanges();
  void afterAssembly(bool success);
  void afterProgramCleared();
  void afterStop();
  void syncBreakpoints();
  void showDebugState();
  void markListingPc();
  void showInterruptRequests();
  void setRunning(bool running);
  bool doubleClick(QObject* watched, QMouseEvent* event);
  void editReadout(std::size_t index);
  void editByte(QPoint panePosition);
  bool editFocusedValue(QObject* focused);
  // The views, readouts, caret and line as the machine stands after a Step Back or a typed value.
  void showMachineAsItStands(bool scrollLineAlways);
  void showTypedChange();
  void showListingPage();

  // --- views (EmulatorDlgViews.cpp) ---
  void onTabChanged(int tab);
  void onViewScrolled(int position);
  void onPaneLinesChanged();
  void placeViewArea(int tab);
  [[nodiscard]] int paneRows() const;
  void renderMemory();
  void renderDisplay();
  void showReference(int position);
  void applyPaneColours();
  void setViewScrollRange(int maximum, int page, bool keepPosition = false);
  void placeCaretOnPc();
  void showCaret();
  void pickByte(QPoint panePosition);
  bool cursorKey(int qtKey);
  void selectSourceLine(std::uint16_t address, bool always = false);
  void storePointerPosition();
  [[nodiscard]] int currentTab() const;
  [[nodiscard]] CharacterCell paneCell() const;

  // While a modal dialog or menu opened during a Run is open, the Run rests: no
  // instruction executes, the keys are the dialog's, and the pointer is the ordinary
  // arrow, not the Run's wait cursor.
  class NormalCursor {
   public:
    explicit NormalCursor(EmulatorDlg* window);
    ~NormalCursor();
    NormalCursor(const NormalCursor&) = delete;
    NormalCursor& operator=(const NormalCursor&) = delete;

   private:
    EmulatorDlg* window_;
    bool paused_;
  };

  // --- files (EmulatorDlgFiles.cpp) ---
  std::optional<qint64> readIntoSource(const QString& path);
  void loadDroppedFile(const QString& path);
  // S-records into memory in place of a source; false after a refusal.
  bool loadRecords(const QString& path);
  void showFileError(const QString& action, const QString& path, const QString& cause);
  // Asks "Save changes to NAME?" when the source changed since it was loaded or saved;
  // false when the user cancelled (or the save failed): the command then does nothing.
  void initFiles();
  bool maySetSourceAside();
  bool saveSource();
  // The source's file name as the title and the save question give it ("Untitled").
  [[nodiscard]] QString shownFileName() const;
  void showTitle();
  [[nodiscard]] static QString caption();

  // --- base converter (EmulatorDlgConverter.cpp) ---
  void onKeypadDigit(char digit);
  void onBaseButton(int radix);
  void updateKeypad();

  // The machine comes first: the debugger, with the CPU core and the Run loop, refers to it.
  std::unique_ptr<MachineState> state_;
  Debugger debugger_;
  // Drives the debugger's Run for the timer's ticks and decides its rules: the HCF guard,
  // the reset after a Run without a condition, the stop report.
  std::unique_ptr<Workbench> workbench_;
  BaseConverter converter_;
  DialogUnits units_;
  QIcon icon_;

  // Controls.
  WindowZoom* zoom_ = nullptr;
  QSplitter* sourceSplitter_ = nullptr;  // the editor | the tab strip
  QSplitter* outputSplitter_ = nullptr;  // the two above | the output pane and Break At
  LineNumberEdit* editor_ = nullptr;
  QComboBox* cpuBox_ = nullptr;
  SyntaxBox* syntaxBox_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QWidget* viewArea_ = nullptr;  // the pane and its scroll bar, on the page of a view's tab
  ViewPane* pane_ = nullptr;
  QScrollBar* viewScroll_ = nullptr;
  Readout* addressLabel_ = nullptr;
  QPlainTextEdit* output_ = nullptr;
  QComboBox* breakBox_ = nullptr;
  ConvertEdit* breakValue_ = nullptr;
  UpDownControl* upDown_ = nullptr;
  HoverButton* stepButton_ = nullptr;
  HoverButton* runButton_ = nullptr;
  HoverButton* stopButton_ = nullptr;
  RunSpeedBox* speedBox_ = nullptr;
  HoverButton* clearButton_ = nullptr;
  HoverButton* loadButton_ = nullptr;
  HoverButton* saveButton_ = nullptr;
  QPushButton* irqButton_ = nullptr;
  QPushButton* nmiButton_ = nullptr;
  std::array<HoverButton*, 16> keypad_{};  // by digit value, 0 to 15
  HoverButton* hexButton_ = nullptr;
  HoverButton* decButton_ = nullptr;
  HoverButton* binButton_ = nullptr;
  struct RegisterReadout {
    Readout* readout;
    std::string RegisterTexts::*text;
  };
  std::array<RegisterReadout, 13> readouts_{};
  Readout* yReadout_ = nullptr;

  // Bound texts (updateData).
  std::string viewText_;  // 1004
  QString sourceText_;    // 1005
  bool sourceAssigned_ = false;  // sourceText_ was replaced; the next push puts it in the editor
  QString outputText_;    // 1013, CR LF line breaks
  RegisterTexts registers_;  // 1035 to 1047, 1054
  std::string addressText_;  // 1048
  int breakIndex_ = 0;       // 1050; the CPU box 1053 is bound to state_->cpuModel
  QString breakValueText_ = QStringLiteral("0000");  // 1051

  // What the output pane shows, so that a push appends only what is new.
  QString shownOutput_;
  // The editor's text, read again only after it changed.
  QString editorText_;
  std::uint64_t editorChanges_ = 0;
  std::uint64_t editorTextAt_ = ~std::uint64_t{0};

  // Views.
  std::uint32_t viewBase_ = 0;
  std::optional<std::uint16_t> caretAddress_;  // the byte the Memory tab's caret marks

  // Files.
  QString filePath_;
  TextFormat fileFormat_;
  std::unique_ptr<FileDialogs> fileDialogs_;
  SavedSource* savedSource_ = nullptr;  // the source as last loaded or saved
  WindowAccess* access_ = nullptr;      // names, the focus ring
  HelpWindow* help_ = nullptr;          // made at the first F1
  GoToAddress* goTo_ = nullptr;         // Ctrl+G

  std::uint64_t executed_ = 0;
  // The Run: a timer's ticks execute its passes, between which the window takes its
  // events as at any other time.
  QTimer* runTimer_ = nullptr;
  bool runActive_ = false;
  int runPauses_ = 0;  // modal dialogs open over the Run
  std::unique_ptr<RunInputFilter> runInput_;
  // The actions, by Command.
  std::array<QAction*, 14> actions_{};
  std::unique_ptr<QMenu> failingCaseMenu_;
  // Painting during a Run (deferPaint).
  static constexpr int kRunFrameMilliseconds = 10;
  QElapsedTimer paintClock_;
  bool paintDeferred_ = false;
  // The pointer's screen position, asked for once a frame during a Run.
  QElapsedTimer pointerClock_;
  QPoint pointer_;

  // The debugger (EmulatorDlgDebug.cpp).
  BreakpointStrip* breakpoints_ = nullptr;  // left of the editor's line numbers
  DebugStrip* debugStrip_ = nullptr;
  ListingPane* listing_ = nullptr;
  CallStackPane* callStack_ = nullptr;
  RunCommand runCommand_ = RunCommand::Run;  // what the next Run loop runs
  std::uint16_t runTarget_ = 0;              // Run to Cursor's address
  CommandChanges changes_;                   // what the last command changed
  std::vector<std::uint16_t> changedBytes_;  // its bytes, marked in the Memory tab
  QPalette editorPalette_;                   // the editor's colours outside a Run
  QElapsedTimer debugClock_;                 // the texts above shown once a frame during a Run

  // Fast Run.
  FastRunPacer pacer_;
  bool fastRun_ = false;        // the Run loop's passes are Fast slices
  bool frameUnshown_ = false;   // instructions executed since the controls last showed the machine
  bool screenWritten_ = false;  // a store into the screen since the Display tab was drawn
  std::uint64_t runStartExecuted_ = 0;  // the debugger's count when the Run began
  std::uint16_t lastIr_ = 0;    // the IR of the last instruction of a slice
  std::uint64_t framesShown_ = 0;
  RunCounter* runCounter_ = nullptr;

  // The board's box and tabs, and the device registers' marks in the Memory tab.
  BoardViews* boards_ = nullptr;
  RegisterMarks* registerMarks_ = nullptr;

  // Check Exercise.
  ExerciseCheck exerciseCheck_;
  QTimer* checkPoll_ = nullptr;
};

}  // namespace tavrin
