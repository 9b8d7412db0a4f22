#include "aile/commandline.h"

#include <ostream>

#include "editor/version.h"

namespace filtrac::aile {

std::string AileUsage() {
  return std::string(
             "usage: filtrac-aile [-h] [--version] [PROJET.toml] [OPTION-QT...]\n"
             "Découpe d'un panneau d'aile au fil chaud, dans une fenêtre : les paramètres du\n"
             "projet, l'image de la découpe, sa simulation et ses exports (G-code, .cut, SVG),\n"
             "les mêmes que ceux de filtrac-wing.\n"
             "\n"
             "  PROJET.toml    le projet à ouvrir (un fichier de filtrac-wing)\n"
             "  -h, --help     affiche cette aide et quitte\n"
             "  --version      affiche la version et quitte\n"
             "\n"
             "Les options de Qt (-platform, -style, ...) sont acceptées.\n"
             "Manuel : ") +
         kManualPath + "\n";
}

std::optional<int> AnswerAileInfoOptions(const std::vector<std::string>& args, std::ostream& out) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help") {
      out << AileUsage();
      return 0;
    }
    if (arg == "--version") {
      out << "filtrac-aile " << kVersion << "\n"
          << "Licence GPL-3.0-or-later : GNU GPL version 3 ou ultérieure.\n";
      return 0;
    }
  }
  return std::nullopt;
}

std::optional<int> ReadAileArguments(const std::vector<std::string>& args, std::string& project,
                                     std::ostream& err) {
  project.clear();
  bool files_only = false;  // after "--", a name starting with '-' is a file
  bool have_project = false;
  for (const std::string& arg : args) {
    if (!files_only && arg == "--") {
      files_only = true;
      continue;
    }
    const bool option = !files_only && arg.size() > 1 && arg[0] == '-';
    if (option || have_project) {
      err << "filtrac-aile: " << (option ? "option inconnue " : "argument inutile ") << arg << "\n"
          << AileUsage();
      return 2;
    }
    project = arg;
    have_project = true;
  }
  return std::nullopt;
}

}  // namespace filtrac::aile
