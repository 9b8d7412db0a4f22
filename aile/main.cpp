// filtrac-aile [PROJECT.toml]: the wing designer's window, on the project given or a new one.
#include <QStringList>

#include "aile/ailewindow.h"
#include "shell/appicon.h"
#include "shell/application.h"

int main(int argc, char** argv) {
  filtrac::FiltracApplication app(argc, argv);
  app.setOrganizationName("Filtrac");
  app.setApplicationName("filtrac-aile");
  app.setWindowIcon(filtrac::FiltracIcon());

  filtrac::aile::AileWindow window;
  const QStringList args = app.arguments();
  if (args.size() > 1) window.OpenProject(args.at(1));
  window.show();
  return app.exec();
}
