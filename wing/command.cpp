/*
 * Turns a command line into one output text and an exit status. The arguments fill an options
 * struct, or end the run at once for help, version or a usage error. Otherwise the project is
 * loaded and checked, the job is run, and its result is rendered whole in memory before a byte
 * goes to standard output or a file. Each stage reports its problems to the error stream and stops
 * the run, so a later stage sees only input that passed the earlier ones.
 */
#include "wing/command.h"

#include <CLI/CLI.hpp>
#include <new>
#include <ostream>

#include "commandline/commandline.h"
#include "errors/error.h"
#include "wing/core.h"
#include "wing/gcode.h"
#include "wing/job.h"
#include "wing/projectfile.h"
#include "wing/timing.h"
#include "wing/validate.h"
#include "wing/writers.h"

#ifndef FILTRAC_VERSION
#error "FILTRAC_VERSION names the version of the build"
#endif

namespace filtrac::wing {

namespace {

constexpr const char* kName = "filtrac-wing";

// The initial values are the defaults: parsing overwrites a field only when its argument is given.
// An empty `decimal_point` therefore means that the caller's separator stands.
struct Options {
  std::string project;
  std::string format = "gcode";
  std::string output = "-";
  std::string decimal_point;
};

// The usage error in French, from the kind of CLI11's error (whose own text is English).
std::string UsageMessage(const CLI::ParseError& e, const std::vector<std::string>& args) {
  // The null pointer passed in only carries a type; the cast tests whether the error is of that
  // class or derived from it.
  const auto is = [&](auto* kind) { return dynamic_cast<decltype(kind)>(&e) != nullptr; };
  if (is(static_cast<const CLI::RequiredError*>(nullptr))) return "fichier projet manquant";
  if (is(static_cast<const CLI::ExtrasError*>(nullptr))) {
    // CLI11 lists the unexpected arguments at the end of its message, so the argument that ends
    // the text is the one named. With `wing.toml --foo` the text ends in " --foo", giving "option
    // inconnue --foo"; a lone "-" counts as an argument.
    for (const std::string& arg : args)
      if (std::string(e.what()).ends_with(" " + arg))
        return (arg.size() > 1 && arg[0] == '-' ? "option inconnue " : "argument en trop ") + arg;
    return "arguments en trop";
  }
  if (is(static_cast<const CLI::ArgumentMismatch*>(nullptr))) return "une option attend sa valeur";
  if (is(static_cast<const CLI::ValidationError*>(nullptr))) {
    const std::string what = e.what();
    // Keeps what precedes CLI11's English list of choices, "--format: dxf" for instance, and adds
    // the choices in French. Without " not in " the whole text is kept.
    return "valeur refusée : " + what.substr(0, what.find(" not in ")) +
           (what.find("--format") != std::string::npos ? " (cut, gcode, stl ou svg)" : " (. ou ,)");
  }
  return e.what();
}

// Parses the arguments; returns an exit status when the run ends there.
std::optional<int> Parse(const std::vector<std::string>& args, Options& o, std::ostream& out,
                         std::ostream& err) {
  CLI::App app(
      "Découpe d'un panneau d'aile : projet TOML en G-code, texte .cut, image SVG ou noyau STL.",
      kName);
  UseFrenchHelp(app, "", 24);
  app.set_help_flag("-h,--help", "Affiche cette aide");
  app.set_version_flag("--version", std::string(kName) + " " + FILTRAC_VERSION,
                       "Affiche la version");
  app.add_option("PROJECT", o.project, "Fichier projet (.toml)")->required();
  app.add_option("-f,--format", o.format,
                 "Sortie : gcode (par défaut), cut, svg ou stl (le noyau en 3D)")
      ->check(CLI::IsMember({"cut", "gcode", "stl", "svg"}))
      ->option_text("FORMAT");
  app.add_option("-o,--output", o.output, "Fichier de sortie (\"-\" ou absent : sortie standard)")
      ->option_text("FICHIER");
  app.add_option("--decimal-point", o.decimal_point,
                 "Séparateur décimal du texte .cut, \".\" ou \",\"\n(par défaut celui du système)")
      ->check(CLI::IsMember({".", ","}))
      ->option_text("SEP");
  try {
    // CLI11 takes arguments from the back of the vector it is given, so they must be in reverse
    // order.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // Help and version are also ParseErrors in CLI11, so their handlers must come before the
    // general one, which would return 2.
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    out << kName << " " << FILTRAC_VERSION << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    err << kName << ": " << UsageMessage(e, args) << "\n" << app.help();
    return 2;
  }
  return std::nullopt;
}

}  // namespace

int RunWingCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   char decimal_separator) {
  Options o;
  // Tests whether a status is present, not its value: the 0 from help ends the run too.
  if (const auto status = Parse(args, o, out, err)) return *status;
  try {
    const Project project = LoadProject(o.project);
    // Wrong values first, each where the file has it; then the profiles, whose reader names
    // its file and line itself, and the engine.
    const std::vector<Failure> problems = ProjectProblems(project);
    for (const Failure& problem : problems)
      err << kName << ": " << FailurePlace(project, problem, o.project) << ": " << problem.message
          << "\n";
    // Tested after the loop, so that one run reports every problem found.
    if (!problems.empty()) return 1;
    const Job job = RunJob(project);
    for (const std::string& unread : job.unread) err << kName << ": " << unread << "\n";
    if (!job.unread.empty()) return 1;
    const WingResult& result = job.result;
    if (!result.ok()) {
      for (const Failure& failure : result.failures)
        err << kName << ": " << o.project << ": " << failure.message << "\n";
      return 1;
    }
    std::string text;
    // Parsing admits only "." or ",", so the first character is the whole value. Only the .cut
    // text uses it.
    if (!o.decimal_point.empty()) decimal_separator = o.decimal_point[0];
    // The outputs describe the job as run: a planform's panel with its faces and block from
    // the stations, as the designer exports it.
    const Project& ran = job.project;
    if (o.format == "cut")
      text = CutText(result, ran, decimal_separator);
    else if (o.format == "svg")
      text = SvgText(result, ran);
    else if (o.format == "stl")
      text = StlText(CoreMesh(result, ran), std::filesystem::path(o.project).filename().string());
    else
      text = GcodeText(result, ran, std::filesystem::path(o.project).filename().string());
    if (o.output == "-") {
      // Flushing first lets a failed write show in the stream's state, which the next line tests.
      out << text << std::flush;
      if (!out) throw Error("Ne peut écrire la sortie standard");
    } else {
      WriteOutputFile(o.output, text, JobInputs(project, o.project));
    }
    // The moves slowed for the towers, told beside the output.
    if (const std::string slowed = SlowdownText(SlowedMoves(result.moves)); !slowed.empty())
      err << kName << ": " << slowed << "\n";
  } catch (const Error& e) {
    err << kName << ": " << e.what() << "\n";
    return 1;
  } catch (const std::bad_alloc&) {
    // Everything is made in memory before the output is replaced, so nothing is written.
    err << kName << ": Mémoire insuffisante\n";
    return 1;
  }
  return 0;
}

}  // namespace filtrac::wing
