#include "output/converteroptions.h"

namespace filtrac {

const char* const kConverterUsage =
    "usage: filtrac-cut [--speed MM_PER_S] [--decimal-point SEP] [INPUT [OUTPUT]]\n"
    "Convertit une liste de points (X Y par ligne, en mm) en texte .cut.\n"
    "INPUT et OUTPUT absents ou \"-\" : entrée et sortie standard.\n"
    "Lignes vides et lignes commençant par # ignorées.\n"
    "\n"
    "  --speed MM_PER_S      vitesse de coupe en mm/s, supérieure à zéro (2 par défaut)\n"
    "  --decimal-point SEP   séparateur décimal lu et écrit, \".\" ou \",\"\n"
    "                        (par défaut celui de la langue du système)\n"
    "  -h, --help            affiche cette aide et quitte\n"
    "  --version             affiche la version et quitte\n";

namespace {

// An option with a value: "--name VALUE" or "--name=VALUE". Returns whether `args[i]` is the
// option; its value is in `value`, or the error in `error`.
bool ValueOption(const std::vector<std::string>& args, std::size_t& i, const std::string& name,
                 std::string& value, std::optional<std::string>& error) {
  const std::string& arg = args[i];
  if (arg.rfind(name + "=", 0) == 0) {
    value = arg.substr(name.size() + 1);
    return true;
  }
  if (arg != name) return false;
  if (i + 1 == args.size()) {
    error = name + " attend une valeur";
  } else {
    value = args[++i];
  }
  return true;
}

}  // namespace

std::optional<std::string> ParseConverterOptions(const std::vector<std::string>& args,
                                                 ConverterOptions& options) {
  using Action = ConverterOptions::Action;
  bool more_options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::optional<std::string> error;
    std::string separator;
    if (!more_options || arg == "-" || arg.empty() || arg[0] != '-') {
      options.files.push_back(arg);
    } else if (arg == "--") {
      more_options = false;
    } else if (arg == "-h" || arg == "--help") {
      if (options.action == Action::kConvert) options.action = Action::kHelp;
    } else if (arg == "--version") {
      if (options.action == Action::kConvert) options.action = Action::kVersion;
    } else if (ValueOption(args, i, "--speed", options.speed, error)) {
    } else if (ValueOption(args, i, "--decimal-point", separator, error)) {
      if (!error && separator != "." && separator != ",") {
        error = "--decimal-point attend \".\" ou \",\", pas '" + separator + "'";
      }
      if (!error) options.decimalPoint = separator[0];
    } else {
      error = "option inconnue " + arg;
    }
    if (error) return error;
  }
  if (options.files.size() > 2) return "trop d'arguments";
  return std::nullopt;
}

}  // namespace filtrac
