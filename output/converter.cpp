#include "output/converter.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>

#include "editor/errors.h"
#include "editor/numbertext.h"
#include "editor/path.h"
#include "output/cutdata.h"
#include "output/cutfile.h"

namespace filtrac {

namespace {

constexpr const char* kUsage =
    "usage: filtrac-cut [--speed MM_PER_S] [INPUT [OUTPUT]]\n"
    "Convertit une liste de points (X Y par ligne, en mm) en texte .cut.\n"
    "INPUT et OUTPUT absents ou \"-\" : entrée et sortie standard.\n"
    "Lignes vides et lignes commençant par # ignorées. Vitesse par défaut : 2 mm/s.\n";

int UsageError(std::ostream& err, const std::string& message) {
  err << "filtrac-cut: " << message << '\n' << kUsage;
  return 2;
}

struct Arguments {
  std::string speed = "2";
  std::vector<std::string> files;
  bool help = false;
};

// Returns the error text of a usage error, or nothing.
std::optional<std::string> ParseArguments(const std::vector<std::string>& args, Arguments& a) {
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--help") {
      a.help = true;
    } else if (options && arg == "--speed") {
      if (++i == args.size()) return "--speed attend une valeur";
      a.speed = args[i];
    } else if (options && arg.rfind("--speed=", 0) == 0) {
      a.speed = arg.substr(8);
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return "option inconnue " + arg;
    } else {
      a.files.push_back(arg);
    }
  }
  if (a.files.size() > 2) return "trop d'arguments";
  return std::nullopt;
}

// Files saved by some editors start with it; it is no part of the first line.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Splits a line into its fields, separated by runs of spaces and tabs.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (true) {
    i = line.find_first_not_of(" \t", i);
    if (i == std::string::npos) return fields;
    const std::size_t end = std::min(line.find_first_of(" \t", i), line.size());
    fields.push_back(line.substr(i, end - i));
    i = end;
  }
}

}  // namespace

int RunConverter(const std::vector<std::string>& args, const NumberFormat& format, std::istream& in,
                 std::ostream& out, std::ostream& err) {
  Arguments a;
  if (const auto problem = ParseArguments(args, a)) return UsageError(err, *problem);
  if (a.help) {
    out << kUsage;
    return 0;
  }
  Real speed;
  try {
    speed = ParseSpeed(format, a.speed);
  } catch (const Error& e) {
    return UsageError(err, e.message());
  }

  const std::string input = a.files.empty() ? "-" : a.files[0];
  const std::string output = a.files.size() < 2 ? "-" : a.files[1];
  std::ifstream file;
  if (input != "-") {
    file.open(input, std::ios::binary);
    if (!file) {
      err << "filtrac-cut: Ne peut ouvrir le fichier " << input << '\n';
      return 1;
    }
  }
  std::istream& source = input == "-" ? in : file;

  Path path;
  path.LastPoint = 0;
  std::vector<int> line_of_point{0};  // input line number of each point
  std::vector<std::string> lines;
  int number = 0;
  try {
    std::string line;
    while (std::getline(source, line)) {
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (number == 1 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
      const std::vector<std::string> fields = Fields(line);
      if (fields.empty() || fields[0][0] == '#') continue;
      if (fields.size() != 2) throw Error("deux valeurs attendues, X et Y");
      const Real x = ParseField(format, fields[0]);
      path.Append(x, ParseField(format, fields[1]));
      line_of_point.push_back(number);
    }
    if (source.bad()) {
      err << "filtrac-cut: Ne peut lire "
          << (input == "-" ? "l'entrée standard" : "le fichier " + input) << '\n';
      return 1;
    }
  } catch (const Error& e) {
    err << "ligne " << number << ": " << e.message() << '\n';
    return 1;
  }
  try {
    GenerateCutData(path, speed, format, lines);
  } catch (const Error& e) {
    // The lines made are those of the points before the failing one.
    err << "ligne " << line_of_point[lines.size() + 1] << ": " << e.message() << '\n';
    return 1;
  }

  try {
    if (output == "-") {
      out << CutFileText(lines) << std::flush;
      if (!out) throw Error("Ne peut écrire la sortie standard");
    } else {
      WriteCutFile(output, lines);
    }
  } catch (const Error& e) {
    err << "filtrac-cut: " << e.message() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace filtrac
