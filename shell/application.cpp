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

namespace {

// Events whose handlers may run a nested event loop: the user's input, timers and queued
// calls. Every other one is delivered from toolkit code that does not expect one (a resize
// inside a layout, a paint, a show), so error boxes wait until it has returned.
bool MayOpenABox(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::Timer:
    case QEvent::MetaCall:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool FiltracApplication::notify(QObject* receiver, QEvent* event) {
  const ErrorBoxDeferral deferral(!MayOpenABox(event->type()));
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
