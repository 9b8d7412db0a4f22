// The command-line converter; everything but the process plumbing is in converter.cpp.
#include <iostream>

#include "editor/numberformat.h"
#include "editor/system.h"
#include "output/converter.h"

int main(int argc, char** argv) {
  filtrac::system::SetBinaryStdout();
  return filtrac::RunConverter(std::vector<std::string>(argv + 1, argv + argc),
                               filtrac::SystemNumberFormat(), std::cin, std::cout, std::cerr);
}
