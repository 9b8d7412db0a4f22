// The application object: runs the event loop, shows the error box for any error that
// escapes a handler, and follows the system's locale.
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

// Loads Qt's French translations of its own dialogs when they are installed.
void LoadQtTranslations(QCoreApplication& app);

}  // namespace filtrac
