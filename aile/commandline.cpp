/*
 * Describes the program once, in Usage, and hands that description to the shared command-line
 * helpers, so that the help text, the early answers and the argument check work from the same name
 * and synopsis.
 */
#include "aile/commandline.h"

#include "commandline/commandline.h"

namespace filtrac::aile {
namespace {

ProgramUsage Usage() {
  return {"filtrac-aile",
          "[-h] [--version] [PROJET.toml] [OPTION-QT...]",
          "Découpe d'un panneau d'aile au fil chaud, dans une fenêtre : les paramètres du\n"
          "projet, l'image de la découpe, sa simulation et ses exports (G-code, .cut, SVG),\n"
          "les mêmes que ceux de filtrac-wing.",
          1,
          "PROJET.toml",
          "le projet à ouvrir (un fichier de filtrac-wing)"};
}

}  // namespace

std::string AileUsage() {
  return HelpText(Usage());
}

std::optional<int> AnswerAileInfoOptions(const std::vector<std::string>& args, std::ostream& out) {
  return AnswerInfoOptions(Usage(), args, out);
}

std::optional<int> ReadAileArguments(const std::vector<std::string>& args, std::string& project,
                                     std::ostream& err) {
  // `project` is overwritten in every case, with "" when no file was read, so the returned status
  // tells whether to go on.
  const ProgramArguments read = ReadArguments(Usage(), args, err);
  project = read.files.empty() ? "" : read.files.front();
  return read.status;
}

}  // namespace filtrac::aile
