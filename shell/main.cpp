// Start-up: the application object, the main window (its creation sets the start values),
// the three secondary windows hidden, then the main window shown and the event loop.
#include "editor/decimalseparator.h"
#include "output/cutwindow.h"
#include "shell/aboutwindow.h"
#include "shell/appicon.h"
#include "shell/application.h"
#include "shell/helpwindow.h"
#include "shell/mainwindow.h"
#include "shell/workingfile.h"

int main(int argc, char** argv) {
  filtrac::FiltracApplication app(argc, argv);
  filtrac::ReadDecimalSeparator();
  filtrac::LoadQtTranslations(app);
  app.setWindowIcon(filtrac::FiltracIcon());

  filtrac::TForm1 Form1;
  filtrac::TForm2 Form2;
  filtrac::TForm3 Form3;
  filtrac::TFormCut FormCut;
  Form1.setFormCut(&FormCut);
  Form1.setWorkingFile(filtrac::WorkingFilePath());
  QObject::connect(&Form1, &filtrac::TForm1::aboutRequested, &Form2, &filtrac::TForm2::ShowWindow);
  QObject::connect(&Form1, &filtrac::TForm1::helpRequested, &Form3, &filtrac::TForm3::ShowWindow);

  Form1.show();
  return app.exec();
}
