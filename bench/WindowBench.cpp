// Instructions per second of a Run in the main window, where each pass executes one
// instruction and refreshes the window. The programs count X up to 3000 and then run off
// their end, which ends the Run. The window is offscreen; TAVRIN_BENCH_PLATFORM=xcb
// measures it on an X display instead.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWindow>

#include "app/EmulatorDlg.h"

namespace {

QApplication& application() {
  static int argc = 1;
  static char name[] = "window_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("TAVRIN_BENCH_PLATFORM", QStringLiteral("offscreen")).toUtf8());
  static QApplication app(argc, argv);
  return app;
}

// Only registers change.
const char* const kCounting =
    "        .org $100\n"
    "start   ldx #0\n"
    "loop    inx\n"
    "        cpx #3000\n"
    "        bne loop\n"
    "        .setw $FFFE,start\n";

// A byte of the first rows of the hex dump changes on every round.
const char* const kStoring =
    "        .org $100\n"
    "start   ldx #0\n"
    "loop    inx\n"
    "        stx $0040\n"
    "        cpx #3000\n"
    "        bne loop\n"
    "        .setw $FFFE,start\n";

// The first screen character changes on every round.
const char* const kScreen =
    "        .org $100\n"
    "start   ldx #0\n"
    "loop    inx\n"
    "        stx $FB00\n"
    "        cpx #3000\n"
    "        bne loop\n"
    "        .setw $FFFE,start\n";

void runInWindow(benchmark::State& bench, const char* program, int tab) {
  application();
  tavrin::EmulatorDlg window;
  window.setWindowModality(Qt::ApplicationModal);  // as the program runs it
  window.show();
  while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
    QCoreApplication::processEvents();
  }
  auto* editor = window.findChild<QPlainTextEdit*>(QStringLiteral("1005"));
  editor->setFocus();
  editor->insertPlainText(QString::fromLatin1(program));
  window.findChild<QTabWidget*>(QStringLiteral("1011"))->setCurrentIndex(tab);
  auto* run = window.findChild<QPushButton*>(QStringLiteral("1002"));

  const std::uint64_t before = window.executedInstructions();
  for (auto _ : bench) run->click();  // returns when the Run has ended
  bench.SetItemsProcessed(static_cast<std::int64_t>(window.executedInstructions() - before));
}

void memoryTab(benchmark::State& bench) { runInWindow(bench, kCounting, 0); }
void memoryTabStoring(benchmark::State& bench) { runInWindow(bench, kStoring, 0); }
void displayTab(benchmark::State& bench) { runInWindow(bench, kCounting, 1); }
void displayTabWriting(benchmark::State& bench) { runInWindow(bench, kScreen, 1); }
void referenceTab(benchmark::State& bench) { runInWindow(bench, kCounting, 2); }

}  // namespace

// Wall-clock time: on a display the window also waits for the display server.
BENCHMARK(memoryTab)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(memoryTabStoring)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(displayTab)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(displayTabWriting)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(referenceTab)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
