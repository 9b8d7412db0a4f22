/*
 * Reads and checks the G-code program in full, then opens the port and streams it, with Qt's event
 * loop running until the job ends. RunSendCommand parses the options, loads the text, builds the
 * Program and connects callbacks to the Driver; the port is not opened before the program has been
 * accepted. From then on control passes through the driver's signals, and the `end` callback
 * records the exit status and leaves the loop. The callbacks share locals of RunSendCommand by
 * reference, which works because it returns after the loop does.
 */
#include "machine/sendcommand.h"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <optional>

#include "commandline/commandline.h"
#include "errors/error.h"
#include "files/filereader.h"
#include "machine/driver.h"
#include "machine/progress.h"

#ifndef FILTRAC_VERSION
#error "FILTRAC_VERSION names the version of the build"
#endif

namespace filtrac::machine {

namespace {

constexpr const char* kName = "filtrac-send";

struct Options {
  std::string program;
  std::string port;
  int baud = kDefaultBaud;
  int from_line = 1;
  bool check = false;
  bool quiet = false;
  std::string axes;
};

// The usage error in French, from the kind of CLI11's error (whose own text is English).
std::string UsageMessage(const CLI::ParseError& e, const std::vector<std::string>& args) {
  const std::string what = e.what();
  if (dynamic_cast<const CLI::RequiredError*>(&e))
    return what.find("--port") != std::string::npos ? "option --port manquante"
                                                    : "programme G-code manquant";
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    // CLI11 lists the unexpected arguments at the end of its text, so the argument that matches
    // the tail is named. "--foo" gives "option inconnue --foo"; a lone "-" counts as a surplus
    // argument, because it is the name of standard input.
    for (const std::string& arg : args)
      if (what.ends_with(" " + arg))
        return (arg.size() > 1 && arg[0] == '-' ? "option inconnue " : "argument en trop ") + arg;
    return "arguments en trop";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) return "une option attend sa valeur";
  if (dynamic_cast<const CLI::ConversionError*>(&e) ||
      dynamic_cast<const CLI::ValidationError*>(&e)) {
    // The option is recognised by its name within CLI11's text, since the type of the error does
    // not tell which option failed.
    if (what.find("--baud") != std::string::npos)
      return "--baud attend une vitesse de 1200 à 4000000 bauds";
    if (what.find("--from-line") != std::string::npos)
      return "--from-line attend un numéro de ligne, à partir de 1";
  }
  return what;
}

// Returns the exit status when the command must end here, 0 for help or version and 2 for a usage
// error, and nothing when the run goes on with `o` filled.
std::optional<int> Parse(const std::vector<std::string>& args, Options& o) {
  CLI::App app(
      "Envoie un programme G-code à un contrôleur GRBL de découpe au fil chaud,\nen "
      "coupant le fil à chaque pause, arrêt, erreur ou alarme.",
      kName);
  UseFrenchHelp(app, "", 24);
  app.set_help_flag("-h,--help", "Affiche cette aide");
  app.set_version_flag("--version", std::string(kName) + " " + FILTRAC_VERSION,
                       "Affiche la version");
  app.add_option("PROGRAM", o.program, "Programme G-code à envoyer (- : l'entrée standard)")
      ->required();
  app.add_option("-p,--port", o.port, "Port série (/dev/ttyUSB0) ou adresse réseau tcp:HÔTE:PORT")
      ->required()
      ->option_text("DEVICE");
  app.add_option("-b,--baud", o.baud, "Vitesse du port série, 8N1 (par défaut 115200)")
      ->check(CLI::Range(1200, 4000000))
      ->option_text("N");
  app.add_option("--from-line", o.from_line,
                 "Reprend à la ligne N du fichier, la machine étant à son départ")
      ->check(CLI::PositiveNumber)
      ->option_text("N");
  app.add_flag("--check", o.check,
               "Fait vérifier tout le programme par GRBL ($C), sans mouvement,\net liste les "
               "lignes refusées");
  app.add_option("--axes", o.axes,
                 "Lettres des axes des tours : gauche X, gauche Y, droite X, droite Y\n(par "
                 "défaut celles du premier déplacement du programme)")
      ->option_text("LETTRES");
  app.add_flag("-q,--quiet", o.quiet, "N'affiche ni la progression ni les avis");
  // Help and version are thrown as exceptions derived from ParseError, so their handlers must come
  // before its own, or they would end with status 2.
  try {
    // CLI11's parse of a vector takes the arguments from the back, so they are given in reverse.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    std::cout << kName << " " << FILTRAC_VERSION << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << kName << ": " << UsageMessage(e, args) << "\n" << app.help();
    return 2;
  }
  return std::nullopt;
}

// What a program may hold: many millions of lines fit, an endless input (/dev/zero, a pipe
// that never ends) stops the reading. A line GRBL takes has 80 bytes; longer ones, up to the
// line bound, are read so that the program's check names them.
constexpr std::size_t kProgramBytes = std::size_t{256} << 20;
constexpr std::size_t kProgramLineBytes = std::size_t{64} << 10;

// The program's text, from a regular file (links followed) or standard input for "-", or
// `Error` saying why not.
std::string ReadProgramText(const std::string& path) {
  const bool standard_input = path == "-";
  std::optional<system::InputFile> file;
  if (!standard_input) {
    file.emplace(path);
    // errno is copied before other calls, such as those building the message, can change it.
    const int error = errno;
    if (file->state() == system::InputFile::State::kCannotOpen)
      throw Error("Ne peut lire " + path + " : " +
                  (error == ENOENT   ? std::string("fichier introuvable")
                   : error == EACCES ? std::string("accès refusé")
                                     : std::string(std::strerror(error))));
    if (file->state() == system::InputFile::State::kNotRegular)
      throw Error("Ne peut lire " + path + " : ce n'est pas un fichier ordinaire");
  }
  const std::string source = standard_input ? "l'entrée standard" : path;
  const auto read = [&](char* buffer, std::size_t size) -> std::ptrdiff_t {
    if (file) return file->Read(buffer, size);
    while (true) {
      const ssize_t n = ::read(STDIN_FILENO, buffer, size);
      if (n >= 0 || errno != EINTR) return n;
    }
  };
  std::string text;
  // One byte beyond the bound tells an input that is too long from one that just fits.
  constexpr std::size_t kBlock = 1 << 16;
  while (text.size() <= kProgramBytes) {
    const std::size_t old_size = text.size();
    // Grows by at most 64 KiB a turn and not past the bound plus one byte, so an endless input
    // stops at 268435457 bytes.
    text.resize(old_size + std::min(kBlock, kProgramBytes + 1 - old_size));
    const std::ptrdiff_t n = read(text.data() + old_size, text.size() - old_size);
    if (n < 0) throw Error("Ne peut lire " + source);
    // A pipe may give fewer bytes than asked; the unused zero bytes are cut off before the next
    // turn.
    text.resize(old_size + static_cast<std::size_t>(n));
    if (n == 0) break;
  }
  if (text.size() > kProgramBytes)
    throw Error("Ne peut lire " + source + " : plus de " + std::to_string(kProgramBytes >> 20) +
                " Mio");
  std::size_t line = 1;
  for (std::size_t start = 0; start < text.size(); ++line) {
    // A last line without a newline ends at the end of the text; `start` then passes the size and
    // the loop ends.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end - start > kProgramLineBytes)
      throw Error(source + " : ligne " + std::to_string(line) + " : ligne trop longue : plus de " +
                  std::to_string(kProgramLineBytes) + " octets");
    start = end + 1;
  }
  return text;
}

// SIGINT and SIGTERM reach the event loop through a pipe: the stop needs the link.
int signal_pipe[2] = {-1, -1};

// The handler does no more than write(), as few functions may run in a signal handler; the event
// loop does the rest.
void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto n = ::write(signal_pipe[1], &byte, 1);
}

}  // namespace

int RunSendCommand(const std::vector<std::string>& args) {
  Options o;
  if (const auto status = Parse(args, o)) return *status;
  const auto say = [](const std::string& text) { std::cerr << kName << ": " << text << "\n"; };
  Program program;
  const std::string source = o.program == "-" ? "l'entrée standard" : o.program;
  std::string text;
  try {
    text = ReadProgramText(o.program);
  } catch (const Error& e) {
    say(std::string(e.what()) + " ; rien n'a été envoyé");
    return 1;
  }
  // ReadProgram is not told where the text came from, so the source is added to its message here.
  try {
    program = ReadProgram(text, o.axes);
  } catch (const Error& e) {
    say(source + " : " + e.what() + " ; rien n'a été envoyé");
    return 1;
  }
  // Frees the text, up to 256 MiB, before the long run; nothing after this may point into it.
  std::string().swap(text);
  if (o.from_line > static_cast<int>(program.lines.size())) {
    say("--from-line " + std::to_string(o.from_line) + " : le programme n'a que " +
        std::to_string(program.lines.size()) + " lignes");
    return 2;
  }

  // The pipe must exist before the handlers are installed, since they write to it.
  if (::pipe(signal_pipe) != 0) return 1;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  Driver driver;
  const bool bar = !o.quiet && ::isatty(STDERR_FILENO);
  int status = 1;
  // The driver is disconnected first, so that a later signal cannot print again or replace the
  // status.
  const auto end = [&](int code) {
    status = code;
    driver.disconnectFrom();
    QCoreApplication::exit(code);
  };
  QSocketNotifier interrupts(signal_pipe[0], QSocketNotifier::Read);
  QObject::connect(&interrupts, &QSocketNotifier::activated, [&] {
    char byte;
    [[maybe_unused]] const auto n = ::read(signal_pipe[0], &byte, 1);
    // Without a running job the command ends at once. With one, the loop goes on after stop()
    // until the driver reports `finished` or `fault`, so that the link stays open for the stop.
    if (!driver.session() || !driver.session()->job_running()) {
      say("interrompu avant l'envoi du programme ; rien n'a été envoyé");
      return end(1);
    }
    driver.stop();
  });
  QObject::connect(&driver, &Driver::openFailed, [&](const QString& port, const QString& reason) {
    say("Ne peut ouvrir le port " + port.toStdString() + " : " + reason.toStdString());
    end(1);
  });
  QObject::connect(&driver, &Driver::ready, [&](const QString& greeting, int rx) {
    if (!o.quiet)
      say(greeting.toStdString() + ", tampon de réception de " + std::to_string(rx) + " octets");
    driver.start(program, o.from_line, o.check);
  });
  double shown_at = -1;
  QObject::connect(&driver, &Driver::lineDone, [&](int line) {
    // At most five draws a second. From -1 the first line draws at once, even at 0 s; after a draw
    // at 3.0 s, a line done at 3.1 s is skipped.
    if (!bar || driver.elapsed() - shown_at < 0.2) return;
    shown_at = driver.elapsed();
    std::cerr << "\r" << ProgressText(program, line, driver.elapsed()) << std::flush;
  });
  // Ends the bar's line before a message; the next line done draws it again.
  const auto end_bar = [&] {
    if (bar && shown_at >= 0) std::cerr << "\n";
    shown_at = -1;
  };
  QObject::connect(&driver, &Driver::refused, [&](int line, int code, const QString& text) {
    end_bar();
    say("ligne " + std::to_string(line) + " : erreur " + std::to_string(code) + " : " +
        text.toStdString());
  });
  QObject::connect(&driver, &Driver::notice, [&](const QString& text) {
    if (o.quiet) return;
    end_bar();
    say(text.toStdString());
  });
  QObject::connect(&driver, &Driver::finished, [&](int refused) {
    // The limit on draws may have skipped the last lines, so the bar is drawn once more at the
    // end; 0 marks it as shown, and end_bar then closes its line.
    if (bar && !o.check) {
      shown_at = 0;
      std::cerr << "\r" << ProgressText(program, int(program.lines.size()), driver.elapsed());
    }
    end_bar();
    if (o.check) {
      // With --quiet the refusals are still told; acceptance then shows in status 0 alone.
      if (refused > 0)
        say(std::to_string(refused) + " ligne(s) refusée(s) par GRBL");
      else if (!o.quiet)
        say("GRBL accepte toutes les lignes du programme");
      return end(refused > 0 ? 1 : 0);
    }
    if (!o.quiet) say("travail terminé, la machine est au repos");
    end(0);
  });
  QObject::connect(&driver, &Driver::fault, [&](const QString& text) {
    end_bar();
    say(text.toStdString());
    end(1);
  });
  // Comes after the connections, so that no signal is sent before its callback is in place.
  driver.connectTo(QString::fromStdString(o.port), o.baud);
  QCoreApplication::exec();
  return status;
}

}  // namespace filtrac::machine
