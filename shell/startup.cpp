#include "shell/startup.h"

#include <QGuiApplication>

#include "shell/appicon.h"

namespace filtrac {

std::unique_ptr<Program> StartProgram(FiltracApplication& app) {
  app.setWindowIcon(FiltracIcon());
  // The menu entry's name, so that desktops match the windows with their entry and icon.
  QGuiApplication::setDesktopFileName("io.github.filtrac.Filtrac");
  auto program = std::make_unique<Program>(app.numberFormat());
  program->Form1.show();
  return program;
}

}  // namespace filtrac
