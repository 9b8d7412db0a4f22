// The application object: sets the windows' font, loads Qt's French translations, reads the
// decimal separator, runs the event loop, shows the error box for any error that escapes a
// handler, and reads the separator again when the system announces a locale change.
#pragma once

#include <QApplication>

namespace filtrac {

class FiltracApplication : public QApplication {
 public:
  FiltracApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  bool event(QEvent* event) override;
};

// Loads Qt's French translations of its own dialogs when they are installed; false if not.
bool LoadQtTranslations(QCoreApplication& app);

}  // namespace filtrac
