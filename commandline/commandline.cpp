#include "commandline/commandline.h"

#include <ostream>

#include "commandline/version.h"

namespace filtrac {

ProgramUsage EditorUsage() {
  return {"Filtrac",
          "usage: Filtrac [-h] [--version] [OPTION-QT...]\n"
          "Éditeur de trajectoire pour machine de découpe au fil chaud à quatre axes :\n"
          "dessiner le tracé en mm sur une grille et l'exporter en fichier .cut.\n"
          "\n"
          "  -h, --help     affiche cette aide et quitte\n"
          "  --version      affiche la version et quitte\n"
          "\n"
          "Les options de Qt (-platform, -style, ...) sont acceptées.\n" +
              ManualLine(),
          0};
}

std::string ManualLine() {
  return std::string("Manuel : ") + kManualPath + "\n";
}

std::optional<int> AnswerInfoOptions(const ProgramUsage& usage,
                                     const std::vector<std::string>& args, std::ostream& out) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      out << usage.help;
      return 0;
    }
    if (arg == "--version") {
      out << usage.name << " " << kVersion << "\n"
          << "Licence GPL-3.0-or-later : GNU GPL version 3 ou ultérieure.\n";
      return 0;
    }
  }
  return std::nullopt;
}

ProgramArguments ReadArguments(const ProgramUsage& usage, const std::vector<std::string>& args,
                               std::ostream& err) {
  ProgramArguments read;
  bool options = true;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
      continue;
    }
    const bool option = options && arg.size() > 1 && arg[0] == '-';
    if (option || read.files.size() == usage.max_files) {
      err << usage.name << ": " << (option ? "option inconnue " : "argument inutile ") << arg
          << "\n"
          << usage.help;
      read.files.clear();
      read.status = 2;
      return read;
    }
    read.files.push_back(arg);
  }
  return read;
}

}  // namespace filtrac
