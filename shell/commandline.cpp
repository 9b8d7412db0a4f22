/*
 * Handles the editor's own options and the arguments nobody claimed. Both checks return an exit
 * status when the program should end and nothing when it should go on, and they write only to the
 * stream they are given.
 */
#include "shell/commandline.h"

#include <ostream>

#include "editor/version.h"

namespace filtrac {

std::string EditorUsage() {
  return std::string(
             "usage: Filtrac [-h] [--version] [OPTION-QT...]\n"
             "Éditeur de trajectoire pour machine de découpe au fil chaud à quatre axes :\n"
             "dessiner le tracé en mm sur une grille et l'exporter en fichier .cut.\n"
             "\n"
             "  -h, --help     affiche cette aide et quitte\n"
             "  --version      affiche la version et quitte\n"
             "\n"
             "Les options de Qt (-platform, -style, ...) sont acceptées.\n"
             "Manuel : ") +
         kManualPath + "\n";
}

std::optional<int> AnswerEditorInfoOptions(const std::vector<std::string>& args,
                                           std::ostream& out) {
  // The first match wins: "--version -h" prints the version alone. After "--" nothing is looked
  // at, so "-- --help" is not answered.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      out << EditorUsage();
      return 0;
    }
    if (arg == "--version") {
      out << "Filtrac " << kVersion << "\n"
          << "Licence GPL-3.0-or-later : GNU GPL version 3 ou ultérieure.\n";
      return 0;
    }
  }
  return std::nullopt;
}

std::optional<int> RefuseEditorArguments(const std::vector<std::string>& args, std::ostream& err) {
  if (args.empty()) return std::nullopt;
  const std::string& arg = args.front();
  // Only the first argument is named. "-x" is reported as an unknown option, but a lone "-" as a
  // superfluous argument.
  err << "Filtrac: " << (arg.size() > 1 && arg[0] == '-' ? "option inconnue " : "argument inutile ")
      << arg << "\n"
      << EditorUsage();
  return 2;
}

}  // namespace filtrac
