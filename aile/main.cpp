// filtrac-aile [PROJECT.toml]: the command line, the application object, the wing designer's
// window on the project given or a new one, then the event loop.
#include <QStringList>
#include <iostream>

#include "aile/ailewindow.h"
#include "aile/commandline.h"
#include "shell/appicon.h"
#include "shell/application.h"

int main(int argc, char** argv) {
  if (const auto status = filtrac::aile::AnswerAileInfoOptions(
          std::vector<std::string>(argv + 1, argv + argc), std::cout)) {
    return *status;
  }
  filtrac::FiltracApplication app(argc, argv);
  std::vector<std::string> left;
  for (const QString& arg : app.arguments().mid(1)) left.push_back(arg.toStdString());
  std::string project;
  if (const auto status = filtrac::aile::ReadAileArguments(left, project, std::cerr))
    return *status;
  app.setOrganizationName("Filtrac");
  app.setApplicationName("filtrac-aile");
  app.setWindowIcon(filtrac::AileIcon());

  filtrac::aile::AileWindow window;
  if (!project.empty()) window.OpenProject(QString::fromStdString(project));
  window.show();
  return app.exec();
}
