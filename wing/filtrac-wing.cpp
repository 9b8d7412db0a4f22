// The wing command; everything but the process plumbing is in command.cpp.
#include <iostream>

#include "wing/command.h"
#include "wing/writers.h"

int main(int argc, char** argv) {
  filtrac::wing::SetBinaryStandardOutput();
  return filtrac::wing::RunWingCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                       std::cerr, filtrac::wing::SystemDecimalSeparator());
}
