#include "app/EmulatorApp.h"

#include <QCommandLineParser>
#include <QSettings>

#include "app/BoardViews.h"
#include "app/ColourScheme.h"
#include "app/EmulatorDlg.h"

namespace tavrin {

EmulatorApp::EmulatorApp(int& argc, char** argv) : application_(argc, argv) {
  // Also the names of the settings file (~/.config/Tavrin/tavrin.conf).
  QApplication::setOrganizationName(QStringLiteral("Tavrin"));
  QApplication::setApplicationName(QStringLiteral("tavrin"));
  QApplication::setApplicationVersion(QStringLiteral("1.10"));
  // TAVRIN_PALETTE=dark (or light) stands in for a desktop of that palette, to see the
  // window in it on any desktop.
  const QByteArray palette = qgetenv("TAVRIN_PALETTE");
  if (palette == "dark" || palette == "light") {
    QApplication::setPalette(ColourScheme::systemPalette(palette == "dark"));
  }
}

int EmulatorApp::run() {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("A teaching environment for the Motorola 6800 and 68HC11."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption board(QStringLiteral("board"),
                                 QStringLiteral("The board to run on: a built-in board's name or a board file."),
                                 QStringLiteral("NAME|FILE.toml"));
  parser.addOption(board);
  parser.addPositionalArgument(QStringLiteral("file"),
                               QStringLiteral("An assembly source file to open."),
                               QStringLiteral("[file]"));
  parser.process(application_);

  EmulatorDlg window;
  QApplication::setWindowIcon(window.windowIcon());
  // The size the window had when it was last closed.
  QSettings settings;
  window.restoreSettings(settings);
  window.show();
  // Loaded once the window is on the screen, so that a file error has a window to name.
  if (!parser.positionalArguments().isEmpty()) window.loadFile(parser.positionalArguments().first());
  // The board of the command line over the one the file keeps; a refusal says why in the
  // output pane.
  if (parser.isSet(board)) window.boardViews()->choose(parser.value(board));
  window.exec();
  window.saveSettings(settings);
  return 0;
}

}  // namespace tavrin
