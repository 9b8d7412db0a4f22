// The program's four windows, created once in start-up order and wired together.
#pragma once

#include "shell/aboutwindow.h"
#include "shell/cutwindow.h"
#include "shell/helpwindow.h"
#include "shell/mainwindow.h"

namespace filtrac {

struct Program {
  // `format` is the number format of every window, the application's in the program.
  explicit Program(const NumberFormat& format);

  // Members are created in this order: the main window (its creation sets the start values)
  // first, then the others, hidden.
  TForm1 Form1;
  TForm2 Form2;
  TForm3 Form3;
  TFormCut FormCut;
};

}  // namespace filtrac
