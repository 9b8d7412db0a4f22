// Start-up once the application object exists: the program's icon, the four windows (the
// main window first) and the main window shown. The event loop is the caller's.
#pragma once

#include <memory>

#include "shell/application.h"
#include "shell/program.h"

namespace filtrac {

std::unique_ptr<Program> StartProgram(FiltracApplication& app);

}  // namespace filtrac
