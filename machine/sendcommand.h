// `filtrac-send PROGRAM --port DEVICE [--baud N] [--from-line N] [--check] [--quiet]`: streams
// a G-code program to a GRBL controller.
#pragma once

#include <string>
#include <vector>

namespace filtrac::machine {

// Runs the command on its arguments (without the program name) in the running
// QCoreApplication. Returns the exit status: 0 the job done and the machine idle (or, with
// --check, every line accepted); 1 a fault, named by line, or a program refused before
// anything was sent; 2 a usage error. Messages go to standard error, prefixed "filtrac-send:".
int RunSendCommand(const std::vector<std::string>& args);

}  // namespace filtrac::machine
