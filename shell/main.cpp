// The editor: the command line, the application object, start-up, then the event loop, whose
// end ends the process.
#include <QStringList>
#include <iostream>

#include "commandline/commandline.h"
#include "shell/application.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const filtrac::ProgramUsage usage = filtrac::EditorUsage();
  if (const auto status = filtrac::AnswerInfoOptions(
          usage, std::vector<std::string>(argv + 1, argv + argc), std::cout)) {
    return *status;
  }
  filtrac::FiltracApplication app(argc, argv);
  std::vector<std::string> left;
  for (const QString& arg : app.arguments().mid(1)) left.push_back(arg.toStdString());
  if (const auto status = filtrac::ReadArguments(usage, left, std::cerr).status) return *status;
  const auto program = filtrac::StartProgram(app);
  return app.exec();
}
