// tavrin: the window. --help and --version are answered here, before the Qt application
// exists, because making it needs a display; every other argument (Qt's own options, the
// file to open) goes to the application as before.

#include <cstdio>
#include <string>
#include <string_view>

#include <QGuiApplication>

#include "app/EmulatorApp.h"
#include "tavrin/Version.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: tavrin [options] [file]\n"
    "A teaching environment for the Motorola 6800 and 68HC11.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Displays this help and exits.\n"
    "  -v, --version  Displays the version and exits.\n"
    "  --board NAME|FILE.toml\n"
    "                 The board to run on: a built-in board (teaching, 6800-kit)\n"
    "                 or a board file.\n"
    "Qt's own options (-platform NAME, -style NAME, ...) are accepted too.\n"
    "\n"
    "Arguments:\n"
    "  file           An assembly source file to open.\n";

enum class Request { Window, Help, Version };

// What the command line asks for. "--" ends the options, so "tavrin -- --help" opens a
// file of that name. --version wins over --help, as with Qt's own parser.
Request requestOf(int argc, char** argv) {
  Request request = Request::Window;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "-v" || arg == "--version") return Request::Version;
    if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "--help-all") request = Request::Help;
  }
  return request;
}

int print(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  switch (requestOf(argc, argv)) {
    case Request::Help: return print(kUsage);
    case Request::Version: return print("tavrin " + std::string(tavrin::kVersion) + "\n");
    case Request::Window: break;
  }
  // Ties the window to its desktop entry (icon and name in Wayland task bars).
  QGuiApplication::setDesktopFileName(QStringLiteral("org.tavrin.Tavrin"));
  tavrin::EmulatorApp app(argc, argv);
  return app.run();
}
