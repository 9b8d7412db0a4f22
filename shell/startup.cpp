#include "shell/startup.h"

#include "shell/appicon.h"

namespace filtrac {

std::unique_ptr<Program> StartProgram(FiltracApplication& app) {
  app.setWindowIcon(FiltracIcon());
  auto program = std::make_unique<Program>(app.numberFormat());
  program->Form1.show();
  return program;
}

}  // namespace filtrac
