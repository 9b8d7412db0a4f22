// Test main for the widget tests: the program's own application object on the offscreen
// platform, so the real widgets run without a display and errors reach the error box.
#include <gtest/gtest.h>

#include "shell/application.h"

// Under the sanitizers: freed memory is filled, so that code reading what it freed is seen;
// and the C library's search path of a locale loaded from LOCPATH, which it keeps for the
// rest of the run (the locale test compiles one into a folder of its own), is no leak.
extern "C" const char* __asan_default_options() {
  return "max_free_fill_size=4096:free_fill_byte=255";
}
extern "C" const char* __lsan_default_suppressions() {
  return "leak:__argz_add_sep\n";
}

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Numbers read and print with '.', whatever the desktop's locale.
  qputenv("LC_ALL", "C.UTF-8");
  ::testing::InitGoogleTest(&argc, argv);
  filtrac::FiltracApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
