// The sender command; everything but the process plumbing is in sendcommand.cpp.
#include <QCoreApplication>

#include "machine/sendcommand.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return filtrac::machine::RunSendCommand(std::vector<std::string>(argv + 1, argv + argc));
}
