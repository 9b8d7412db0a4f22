// The editor: the application object, start-up, then the event loop, whose end ends the
// process.
#include "shell/application.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  filtrac::FiltracApplication app(argc, argv);
  const auto program = filtrac::StartProgram(app);
  return app.exec();
}
