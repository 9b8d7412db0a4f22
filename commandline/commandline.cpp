#include "commandline/commandline.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <ostream>

#include "commandline/version.h"

namespace filtrac {

namespace {

// CLI11's help with French headings, the usage line first and option names as "-h, --help".
class FrenchFormatter : public CLI::Formatter {
 public:
  FrenchFormatter(std::string synopsis, std::size_t width) : synopsis_(std::move(synopsis)) {
    column_width(width);
    label("Positionals", "Arguments");
    label("REQUIRED", "obligatoire");
  }

  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override {
    std::string help = make_usage(app, name) + make_description(app) + make_positionals(app) +
                       make_groups(app, mode);
    // CLI11 ends each group but the last with a blank line, counting the hidden one.
    while (help.ends_with("\n\n")) help.pop_back();
    const std::string footer = make_footer(app);
    return footer.empty() ? help : help + "\n" + footer;
  }

  std::string make_usage(const CLI::App* app, std::string name) const override {
    if (!synopsis_.empty()) return "Utilisation : " + name + " " + synopsis_ + "\n";
    const std::string usage = Formatter::make_usage(app, name);
    return "Utilisation : " + usage.substr(usage.find(':') + 2);
  }

  std::string make_group(std::string group, bool is_positional,
                         std::vector<const CLI::Option*> opts) const override {
    std::string text = "\n" + group + " :\n";
    for (const CLI::Option* opt : opts) text += make_option(opt, is_positional);
    return text;
  }

  // A positional shows its name alone, an option its value's name ("--speed MM_PER_S").
  std::string make_option_opts(const CLI::Option* opt) const override {
    return opt->get_positional() ? "" : Formatter::make_option_opts(opt);
  }

  std::string make_option_name(const CLI::Option* opt, bool is_positional) const override {
    if (is_positional) return opt->get_name(true, false);
    std::string names = opt->get_name(false, true);
    for (std::size_t comma = names.find(','); comma != std::string::npos;
         comma = names.find(',', comma + 2)) {
      names.insert(comma + 1, " ");
    }
    return names;
  }

 private:
  std::string synopsis_;
};

// The window program's parser for what Qt leaves: one positional a file it takes. Help and
// version are answered before Qt starts, so it reads neither (its help lists them).
std::unique_ptr<CLI::App> WindowParser(const ProgramUsage& usage, std::vector<std::string>& files) {
  auto app = std::make_unique<CLI::App>(usage.description, usage.name);
  UseFrenchHelp(*app, usage.synopsis, 17);
  // The last line names the installed user manual.
  app->footer(std::string("Les options de Qt (-platform, -style, ...) sont acceptées.\nManuel : ") +
              kManualPath);
  files.resize(usage.max_files);
  for (std::size_t i = 0; i < usage.max_files; ++i) {
    CLI::Option* file = app->add_option(i == 0 ? usage.file_name : "file" + std::to_string(i),
                                        files[i], usage.file_help);
    if (i > 0) file->group("");
  }
  return app;
}

}  // namespace

void AddInfoFlags(CLI::App& app) {
  app.set_help_flag();
  app.add_flag("-h,--help")->description("affiche cette aide et quitte")->disable_flag_override();
  app.add_flag("--version")->description("affiche la version et quitte")->disable_flag_override();
}

const CLI::Option* FirstInfoFlag(const CLI::App& app) {
  for (const CLI::Option* option : app.parse_order())
    if (option == app.get_option("--help") || option == app.get_option("--version")) return option;
  return nullptr;
}

void UseFrenchHelp(CLI::App& app, const std::string& synopsis, std::size_t width) {
  app.formatter(std::make_shared<FrenchFormatter>(synopsis, width));
}

namespace {

bool RunTogether(const std::string& arg) {
  return arg.size() > 2 && arg.starts_with("-h");
}

}  // namespace

std::optional<std::string> RefusedWord(const std::vector<std::string>& args,
                                       const std::vector<std::string>& value_options) {
  for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    const std::string& arg = args[i];
    const bool value = i > 0 && std::find(value_options.begin(), value_options.end(),
                                          args[i - 1]) != value_options.end();
    if (RunTogether(arg)) return arg;
    if (!value && arg.size() > 1 && arg[0] == '-' && arg[1] >= '0' && arg[1] <= '9') return arg;
  }
  return std::nullopt;
}

bool ComesBefore(const std::vector<std::string>& args, const std::string& word,
                 const std::string& other) {
  const auto last_other = std::find(args.rbegin(), args.rend(), other);
  return last_other == args.rend() ||
         std::find(args.begin(), args.end(), word) < last_other.base() - 1;
}

ProgramUsage EditorUsage() {
  return {"Filtrac",
          "[-h] [--version] [OPTION-QT...]",
          "Éditeur de trajectoire pour machine de découpe au fil chaud à quatre axes :\n"
          "dessiner le tracé en mm sur une grille et l'exporter en fichier .cut.",
          0,
          "",
          ""};
}

std::string HelpText(const ProgramUsage& usage) {
  std::vector<std::string> files;
  const auto app = WindowParser(usage, files);
  AddInfoFlags(*app);
  return app->help();
}

std::optional<int> AnswerInfoOptions(const ProgramUsage& usage,
                                     const std::vector<std::string>& args, std::ostream& out) {
  // Qt's options and the files are left for later: only help and version are read here, and
  // a word such as "-hx" is no help but one of those left.
  CLI::App app;
  AddInfoFlags(app);
  app.allow_extras();
  std::vector<std::string> words;
  for (auto arg = args.rbegin(); arg != args.rend(); ++arg)
    if (!RunTogether(*arg)) words.push_back(*arg);
  try {
    app.parse(words);
  } catch (const CLI::ParseError&) {
    return std::nullopt;  // a usage error, told once Qt has taken its options
  }
  const CLI::Option* asked = FirstInfoFlag(app);
  if (asked == nullptr) return std::nullopt;
  if (asked == app.get_option("--help")) {
    out << HelpText(usage);
  } else {
    out << usage.name << " " << kVersion << "\n"
        << "Licence GPL-3.0-or-later : GNU GPL version 3 ou ultérieure.\n";
  }
  return 0;
}

ProgramArguments ReadArguments(const ProgramUsage& usage, const std::vector<std::string>& args,
                               std::ostream& err) {
  ProgramArguments read;
  std::vector<std::string> files;
  const auto app = WindowParser(usage, files);
  app->set_help_flag();
  // The first word refused names the problem: an option before "--", or a file too many.
  std::optional<std::string> problem;
  bool option = false;
  try {
    app->parse(std::vector<std::string>(args.rbegin(), args.rend()));
  } catch (const CLI::ParseError&) {
    bool options = true;
    problem = "";
    for (const std::string& left : app->remaining()) {
      if (options && left == "--") {
        options = false;
        continue;
      }
      option = options && left.size() > 1 && left[0] == '-';
      problem = left;
      break;
    }
  }
  const std::optional<std::string> refused = RefusedWord(args);
  if (refused && (!problem || ComesBefore(args, *refused, *problem))) {
    problem = refused;
    option = true;
  }
  if (problem) {
    err << usage.name << ": " << (option ? "option inconnue " : "argument inutile ") << *problem
        << "\n"
        << HelpText(usage);
    read.status = 2;
    return read;
  }
  for (std::size_t i = 0; i < usage.max_files; ++i) {
    if (app->get_option(i == 0 ? usage.file_name : "file" + std::to_string(i))->count() > 0)
      read.files.push_back(files[i]);
  }
  return read;
}

}  // namespace filtrac
