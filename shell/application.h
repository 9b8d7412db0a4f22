// The application object: sets the windows' font, loads Qt's French translations, reads the
// number format, runs the event loop, shows the error box for any error that escapes a
// handler, and reads the format again when the system announces a locale change.
#pragma once

#include <QApplication>

#include "numbers/numberformat.h"

namespace filtrac {

class FiltracApplication : public QApplication {
 public:
  FiltracApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The user's number format, for the windows to hold on to: it stays the same object and
  // follows the locale.
  const NumberFormat& numberFormat() const { return numberFormat_; }

 protected:
  bool event(QEvent* event) override;

 private:
  NumberFormat numberFormat_;
};

// Loads Qt's French translations of its own dialogs when they are installed; false if not.
bool LoadQtTranslations(QCoreApplication& app);

}  // namespace filtrac
