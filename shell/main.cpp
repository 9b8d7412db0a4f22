// Start-up: the application object, the four windows (the main window first), then the main
// window shown and the event loop, whose end ends the process.
#include "shell/appicon.h"
#include "shell/application.h"
#include "shell/program.h"

int main(int argc, char** argv) {
  filtrac::FiltracApplication app(argc, argv);
  app.setWindowIcon(filtrac::FiltracIcon());

  filtrac::Program program(app.numberFormat());
  program.Form1.show();
  return app.exec();
}
