/*
 * Gives the main window its cut-data window and working file, and lets its signals open the
 * others.
 */
#include "shell/program.h"

#include "shell/workingfile.h"

namespace filtrac {

Program::Program(const NumberFormat& format) : Form1(format) {
  // All four windows are already constructed when this body runs.
  Form1.setFormCut(&FormCut);
  Form1.setWorkingFile(WorkingFilePath());
  QObject::connect(&Form1, &TForm1::aboutRequested, &Form2, &TForm2::ShowWindow);
  QObject::connect(&Form1, &TForm1::helpRequested, &Form3, &TForm3::ShowWindow);
}

}  // namespace filtrac
