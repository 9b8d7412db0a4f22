#include "output/converteroptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>

#include "commandline/commandline.h"

namespace filtrac {

namespace {

// The options that take a value.
const std::vector<std::string> kValueOptions = {"--speed", "--decimal-point"};

// The converter's parser, reading into `options` and `files`; the decimal point as typed
// into `separator`, checked after.
std::unique_ptr<CLI::App> Parser(ConverterOptions& options, std::string files[2],
                                 std::string& separator) {
  auto app = std::make_unique<CLI::App>(
      "Convertit une liste de points (X Y par ligne, en mm) en texte .cut.\n"
      "INPUT et OUTPUT absents ou \"-\" : entrée et sortie standard.\n"
      "Lignes vides et lignes commençant par # ignorées.",
      "filtrac-cut");
  UseFrenchHelp(*app, "[--speed MM_PER_S] [--decimal-point SEP] [INPUT [OUTPUT]]", 24);
  app->add_option("--speed", options.speed,
                  "vitesse de coupe en mm/s, supérieure à zéro (2 par défaut)")
      ->option_text("MM_PER_S")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app->add_option("--decimal-point", separator,
                  "séparateur décimal lu et écrit, \".\" ou \",\"\n"
                  "(par défaut celui de la langue du système)")
      ->option_text("SEP")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  AddInfoFlags(*app);
  // The files are told of in the description.
  app->add_option("INPUT", files[0])->group("");
  app->add_option("OUTPUT", files[1])->group("");
  return app;
}

// The usage error in French, from the kind of CLI11's error (whose own text is English) and
// what it left unread; a word CLI11 reads otherwise (RefusedWord) when it comes first.
std::string UsageMessage(const CLI::ParseError& e, const CLI::App& app,
                         const std::vector<std::string>& args) {
  const std::optional<std::string> refused = RefusedWord(args, kValueOptions);
  const auto first = [&](const std::string& word, const std::string& message) {
    return refused && ComesBefore(args, *refused, word) ? "option inconnue " + *refused : message;
  };
  bool options = true;
  for (const std::string& left : app.remaining()) {
    if (left == "--") options = false;
    // "-x" left of "-hx" is no word given, so the refused word comes first.
    if (options && left.size() > 1 && left[0] == '-' && left != "--")
      return first(left, "option inconnue " + left);
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr) {
    // "--speed: 1 required..." for a missing value; "help was given..." for a flag given one.
    const std::string what = e.what();
    const std::string name = what.substr(0, what.find_first_of(": "));
    if (name.starts_with("-")) return first(name, name + " attend une valeur");
    for (const std::string& arg : args)
      if (arg.starts_with("--" + name + "=")) return first(arg, "option inconnue " + arg);
  }
  if (refused) return "option inconnue " + *refused;
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) return "trop d'arguments";
  return e.what();
}

}  // namespace

std::string ConverterHelp() {
  ConverterOptions options;
  std::string files[2];
  std::string separator;
  return Parser(options, files, separator)->help();
}

std::optional<std::string> ParseConverterOptions(const std::vector<std::string>& args,
                                                 ConverterOptions& options) {
  using Action = ConverterOptions::Action;
  std::string files[2];
  std::string separator;
  const auto app = Parser(options, files, separator);
  // "--speed=" gives the option an empty value, read and refused like any other; CLI11 alone
  // would take it for a value left out. Given to CLI11 in reverse order.
  const auto options_end = std::find(args.begin(), args.end(), "--");
  std::vector<std::string> words;
  for (auto arg = args.end(); arg != args.begin();) {
    --arg;
    if (arg < options_end && (*arg == "--speed=" || *arg == "--decimal-point=")) {
      words.push_back("");
      words.push_back(arg->substr(0, arg->size() - 1));
    } else {
      words.push_back(*arg);
    }
  }
  try {
    app->parse(words);
  } catch (const CLI::ParseError& e) {
    return UsageMessage(e, *app, args);
  }
  if (const auto refused = RefusedWord(args, kValueOptions)) return "option inconnue " + *refused;
  if (const CLI::Option* asked = FirstInfoFlag(*app))
    options.action = asked == app->get_option("--help") ? Action::kHelp : Action::kVersion;
  if (app->get_option("--decimal-point")->count() > 0) {
    if (separator != "." && separator != ",")
      return "--decimal-point attend \".\" ou \",\", pas '" + separator + "'";
    options.decimalPoint = separator[0];
  }
  for (int i = 0; i < 2; ++i) {
    if (app->get_option(i == 0 ? "INPUT" : "OUTPUT")->count() > 0)
      options.files.push_back(files[i]);
  }
  return std::nullopt;
}

}  // namespace filtrac
