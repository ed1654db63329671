#include "app/EmulatorApp.h"

int main(int argc, char** argv) {
  tavrin::EmulatorApp app(argc, argv);
  return app.run();
}
