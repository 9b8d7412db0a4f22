#include "shell/application.h"

#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

#include "shell/errorbox.h"

namespace filtrac {

FiltracApplication::FiltracApplication(int& argc, char** argv)
    : QApplication(argc, argv), numberFormat_(SystemNumberFormat()) {
  // The windows are laid out in pixels for a small 8-point sans-serif face; the nearest ones
  // that each system has keep the captions inside their controls.
  QFont font;
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial",
                    "Nimbus Sans", "DejaVu Sans"});
  font.setPointSize(8);
  setFont(font);
  LoadQtTranslations(*this);
}

bool FiltracApplication::notify(QObject* receiver, QEvent* event) {
  // The last resort for an error that a handler did not report itself.
  bool handled = true;
  HandleErrors([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

bool FiltracApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) numberFormat_ = SystemNumberFormat();
  return QApplication::event(event);
}

bool LoadQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    app.installTranslator(translator);
    return true;
  }
  delete translator;
  return false;
}

}  // namespace filtrac
