// Test main for the widget tests: the program's own application object on the offscreen
// platform, so the real widgets run without a display and errors reach the error box.
#include <gtest/gtest.h>

#include "shell/application.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Numbers read and print with '.', whatever the desktop's locale.
  qputenv("LC_ALL", "C.UTF-8");
  ::testing::InitGoogleTest(&argc, argv);
  filtrac::FiltracApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
