// filtrac-send against the GRBL simulator, on a pseudo-terminal and on a TCP port: the job, the
// greetings, the buffer, every fault, resuming, check mode and the refusals before sending.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "grblsim.h"
#include "machine/program.h"
#include "sendrun.h"

namespace filtrac::machine::test {
namespace {

using Link = GrblSim::Link;

// What GRBL takes of a program: its blocks, a line each.
std::string Blocks(const std::string& text, int from_line = 1) {
  // Comment-only and blank lines give an empty block and are left out, so this is the exact text
  // the simulator should have received. `from_line` counts from 1, as the program's line numbers
  // do.
  std::string blocks;
  const Program program = ReadProgram(text);
  for (const ProgramLine& line : program.lines)
    if (line.number >= from_line && !program.Block(line).empty())
      blocks += std::string(program.Block(line)) + "\n";
  return blocks;
}

// The block of line `number`, counted from 1; a number past the end throws. Each cut of Job has
// its own X, so the text of a cut names one line only and can serve as a key for errors or a
// search in what was received.
std::string LineText(const std::string& text, int number) {
  const Program program = ReadProgram(text);
  return std::string(program.Block(program.lines.at(number - 1)));
}

// Where each event first happened, -1 when it did not.
int Order(const GrblSim& sim, const std::string& what, int after = -1) {
  // Pass the index of an earlier event as `after` to test an order: the search begins just behind
  // it. If that earlier event was missing, its -1 makes the search begin at the first event, so
  // callers must also check each index of the chain.
  const auto events = sim.Events();
  for (int i = after + 1; i < static_cast<int>(events.size()); ++i)
    if (events[i].what == what) return i;
  return -1;
}

::testing::AssertionResult Says(const SendRun& run, const std::string& part) {
  // Looks for a part of stderr only, so other messages around it do no harm; a failure prints all
  // that the command wrote.
  if (run.errors.find(part) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "'" << part << "' not in:\n" << run.errors;
}

// Each case runs the same job over another mix of link, greeting and buffer size. The lines
// received must equal the program's blocks in order, after the one `$I` query.
TEST(SendTest, TheWholeJobStreamsInOrderWithNoByteLost) {
  const struct {
    const char* name;
    Link link;
    bool greet_at_open;
    int rx;
    bool report_rx;
  } cases[] = {
      {"pty, greets at once", Link::kPty, true, 128, true},
      {"pty, greets after a reset, 255 bytes", Link::kPty, false, 255, true},
      {"tcp, greets at once, 255 bytes", Link::kTcp, true, 255, true},
      {"tcp, greets after a reset, no rx given", Link::kTcp, false, 128, false},
  };
  // 150 cuts are far more than any of these buffers holds, so the sender has to wait for answers
  // and refill many times.
  const std::string job = Job(150);
  const std::string path = TemporaryFile("job.gcode", job);
  for (const auto& c : cases) {
    SimOptions options;
    options.greet_at_open = c.greet_at_open;
    options.rx = c.rx;
    options.report_rx = c.report_rx;
    GrblSim sim(c.link, options);
    const SendRun run = RunSend({path, "--port", sim.port(), "--quiet"});
    EXPECT_EQ(run.status, 0) << c.name << "\n" << run.errors;
    EXPECT_EQ(sim.Lines(), "$I\n" + Blocks(job)) << c.name;
    EXPECT_EQ(sim.overflowed(), 0) << c.name;
    // One byte of the ring buffer stays free, so 128 gives 127 usable. A cut line is 39 bytes with
    // its newline: two make 78, three make 117. Passing the lower bound of 80 thus takes more than
    // two cuts waiting at once.
    EXPECT_LE(sim.max_buffered(), c.rx - 1) << c.name;
    // The buffer is used: more than stock GRBL's 127 bytes when the controller has 255.
    EXPECT_GT(sim.max_buffered(), c.rx == 255 ? 127 : 80) << c.name;
    // A reset is expected exactly when the controller stays silent at opening; one that greets by
    // itself must not be reset.
    EXPECT_EQ(Order(sim, "reset") >= 0, !c.greet_at_open) << c.name;
    EXPECT_EQ(sim.hot_rapids(), 0) << c.name;
    EXPECT_FALSE(sim.spindle_on()) << c.name;
    // With --quiet a job that goes well writes nothing at all to stderr.
    EXPECT_EQ(run.errors, "") << c.name;
  }
}

// Run without --quiet, so the greeting, the buffer size and the end of the job are all told on
// stderr.
TEST(SendTest, TellsTheControllerAndTheEnd) {
  GrblSim sim(Link::kPty, {});
  const SendRun run = RunSend({TemporaryFile("job.gcode", Job(5)), "--port", sim.port()});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(
      Says(run, "filtrac-send: Grbl 1.1h ['$' for help], tampon de réception de 128 octets"));
  EXPECT_TRUE(Says(run, "filtrac-send: travail terminé, la machine est au repos"));
}

TEST(SendTest, AProgressBarOnATerminal) {
  GrblSim sim(Link::kPty, {});
  const std::string job = Job(150);  // 160 lines
  // The last argument puts stderr on a pseudo-terminal instead of a pipe; 40 is the time limit in
  // seconds.
  const SendRun run =
      RunSend({TemporaryFile("job.gcode", job), "--port", sim.port()}, {}, 40, true);
  EXPECT_EQ(run.status, 0) << run.errors;
  // Drawn again in place as lines are done, 100 % at the end, then the messages.
  EXPECT_TRUE(Says(run, "% [##"));
  // The elapsed time is cut after its first seconds digit, so any run under ten seconds matches.
  EXPECT_TRUE(Says(run, "\r100 % [####################] ligne 160/160  écoulé 0:0"));
  // The terminal turns the newline after the bar into "\r\n", which a pipe would not do.
  EXPECT_TRUE(Says(run, "reste 0:00\r\nfiltrac-send: travail terminé"));
}

TEST(SendTest, AnInterruptHoldsCutsTheWireResetsAndTheJobResumesWhereItSays) {
  // Each signal is paired with another link: SIGINT with the pseudo-terminal, SIGTERM with TCP.
  for (const int signal : {SIGINT, SIGTERM}) {
    const std::string job = Job(300);
    const std::string path = TemporaryFile("job.gcode", job);
    GrblSim sim(signal == SIGINT ? Link::kPty : Link::kTcp, {});
    bool sent = false;
    const SendRun run = RunSend({path, "--port", sim.port(), "--quiet"}, [&](pid_t pid, double) {
      // Strikes once, with the wire hot and the cutting well under way. What comes before the cuts
      // takes 96 bytes with `$I`, so 1500 bytes are reached after 36 cuts of 39 bytes, out of 300.
      if (!sent && sim.spindle_on() && sim.Lines().size() > 1500) {
        kill(pid, signal);
        sent = true;
      }
    });
    // If the job had ended before the signal, the checks below would prove nothing.
    ASSERT_TRUE(sent);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_TRUE(
        Says(run, "arrêt demandé ; fil coupé, contrôleur remis à zéro ; dernière ligne faite : "));
    // Each search starts from the event before it: hold, machine stopped, wire off, reset. Cutting
    // the wire before the stop, or resetting while still moving, breaks the chain.
    const int hold = Order(sim, "!");
    const int held = Order(sim, "hold-complete", hold);
    const int wire_off = Order(sim, "spindle-stop", held);
    const int reset = Order(sim, "reset", wire_off);
    EXPECT_TRUE(hold >= 0 && held > hold && wire_off > held && reset > wire_off) << run.errors;
    EXPECT_FALSE(sim.spindle_on());
    EXPECT_FALSE(sim.Did("alarm:3"));  // reset once stopped: the position is kept

    // The message names the line to resume at; the machine stands there.
    const size_t at = run.errors.find("--from-line ");
    ASSERT_NE(at, std::string::npos) << run.errors;
    // "--from-line " is 12 characters long, and stoi stops at the first character after the
    // digits.
    const int line = std::stoi(run.errors.substr(at + 12));
    // The same simulator serves both runs, so the machine stays where it stopped. Its record of
    // lines goes on growing too, and this length marks where the second run begins.
    const std::string before = sim.Lines();
    const SendRun again =
        RunSend({path, "--port", sim.port(), "--quiet", "--from-line", std::to_string(line)});
    EXPECT_EQ(again.status, 0) << again.errors;
    // Resuming skips the program's opening lines, so units, modes, feed, heat and the dwell must
    // be set again before the first block sent. The feed is in that preamble, as are the 1000 of
    // the wire and the 0.2 s wait.
    EXPECT_EQ(sim.Lines().substr(before.size()),
              "$I\nG21 G90 G94 F1200\nM3 S1000\nG4 P0.200\n" + Blocks(job, line));
  }
}

TEST(SendTest, ResumeAtALineOnlyWhereItStarts) {
  const std::string job = Job(100);
  const std::string path = TemporaryFile("job.gcode", job);
  const Towers start = ReadProgram(job).lines[59].start;  // line 60, a cut
  const struct {
    // 0.3 must be accepted and 0.8 refused, so the tolerance lies between the two.
    double off;  // how far the machine stands from the line's start, on the last axis
    int status;
  } cases[] = {{0.3, 0}, {0.8, 1}};
  for (const auto& c : cases) {
    SimOptions options;
    // Work offsets that differ on every axis show that the comparison is made in the program's
    // coordinates. On the last axis the machine is at 5 + 4 + 0.8 = 9.8, and the refusal gives
    // 5.800.
    options.offset = {1, 2, 3, 4};
    options.position = {start[0] + 1, start[1] + 2, start[2] + 3, start[3] + 4 + c.off};
    GrblSim sim(Link::kPty, options);
    const SendRun run = RunSend({path, "--port", sim.port(), "--quiet", "--from-line", "60"});
    EXPECT_EQ(run.status, c.status) << run.errors;
    if (c.status == 0) {
      EXPECT_EQ(sim.Lines(), "$I\nG21 G90 G94 F1200\nM3 S1000\nG4 P0.200\n" + Blocks(job, 60));
    } else {
      // The refusal comes after the `$I` query but before the preamble: neither heat nor motion
      // was asked for.
      EXPECT_EQ(sim.Lines(), "$I\n");
      EXPECT_TRUE(Says(run,
                       "reprise refusée : la machine est en (15.200; 5.000; 15.200; 5.800), "
                       "la ligne 60 commence en (15.200; 5.000; 15.200; 5.000)"));
      EXPECT_EQ(sim.position(), options.position);
    }
  }
}

TEST(SendTest, AnErrorLineStopsTheJobAtOnce) {
  const std::string job = Job(150);
  SimOptions options;
  options.errors[LineText(job, 50)] = 22;
  GrblSim sim(Link::kPty, options);
  const SendRun run = RunSend({TemporaryFile("job.gcode", job), "--port", sim.port(), "--quiet"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Says(run,
                   "filtrac-send: ligne 50 refusée par GRBL (erreur 22 : vitesse d'avance (F) "
                   "non définie) ; fil coupé, contrôleur remis à zéro ; dernière ligne faite : "));
  EXPECT_GT(Order(sim, "reset", Order(sim, "!")), 0);
  // Lines already in the buffer may still come; none sent after the answer.
  EXPECT_EQ(sim.Lines().find(LineText(job, 60)), std::string::npos);
  EXPECT_FALSE(sim.spindle_on());
}

TEST(SendTest, AnAlarmStopsSendingAndSaysWhatToDo) {
  const std::string job = Job(150);
  SimOptions options;
  options.alarm_after_lines = 40;
  GrblSim sim(Link::kTcp, options);
  const SendRun run = RunSend({TemporaryFile("job.gcode", job), "--port", sim.port(), "--quiet"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Says(run, "filtrac-send: alarme 1 : limite matérielle atteinte"));
  EXPECT_TRUE(
      Says(run,
           "À faire : réinitialiser le contrôleur (bouton Réinitialiser, ou 0x18) ; puis refaire "
           "la prise d'origine ($H) avant de reprendre"));
  EXPECT_EQ(sim.Lines().find(LineText(job, 50)), std::string::npos);
  EXPECT_FALSE(sim.spindle_on());
}

TEST(SendTest, ALostConnectionIsToldWithinTwoSeconds) {
  for (const Link link : {Link::kPty, Link::kTcp}) {
    GrblSim sim(link, {});
    // Negative until the link is cut; it also keeps the callback from hanging up twice.
    double lost_at = -1;
    const SendRun run =
        RunSend({TemporaryFile("job.gcode", Job(300)), "--port", sim.port(), "--quiet"},
                [&](pid_t, double t) {
                  if (lost_at < 0 && sim.Lines().size() > 1500) {
                    sim.Hangup();
                    lost_at = t;
                  }
                });
    // Makes sure the link was really cut during the job and not after its end.
    ASSERT_GE(lost_at, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Says(run, "filtrac-send: liaison perdue avec le contrôleur ("));
    // This message gives the last line confirmed, where an interrupt or an error gives the last
    // line done.
    EXPECT_TRUE(Says(run, "; dernière ligne confirmée : "));
    // Both times count from the start of the command, so the difference is the time from the
    // hang-up to its exit.
    EXPECT_LT(run.seconds - lost_at, 2.0);
  }
}

// Unlike a real run, a check goes on past a refused line, so one pass reports both faults and the
// whole program is received either way.
TEST(SendTest, CheckModeListsEveryRefusedLineBeforeAnyMotion) {
  const std::string job = Job(60);
  for (const bool faulty : {true, false}) {
    SimOptions options;
    if (faulty) {
      options.errors[LineText(job, 20)] = 33;
      options.errors[LineText(job, 41)] = 20;
    }
    GrblSim sim(Link::kPty, options);
    const SendRun run = RunSend({TemporaryFile("job.gcode", job), "--port", sim.port(), "--check"});
    EXPECT_EQ(run.status, faulty ? 1 : 0) << run.errors;
    // `$C` is a toggle: the first turns check mode on, the last turns it off again. Without the
    // second the controller would stay in check mode.
    EXPECT_EQ(sim.Lines(), "$I\n$C\n" + Blocks(job) + "$C\n");
    EXPECT_EQ(sim.position(), options.position);
    // A check-off that never came gives -1 and fails here too.
    EXPECT_GT(Order(sim, "check-off"), Order(sim, "check-on"));
    if (faulty) {
      EXPECT_TRUE(Says(run,
                       "filtrac-send: ligne 20 : erreur 33 : cible de déplacement invalide\n"
                       "filtrac-send: ligne 41 : erreur 20 : commande G-code non prise en "
                       "charge ou invalide\nfiltrac-send: 2 ligne(s) refusée(s) par GRBL"));
    } else {
      EXPECT_TRUE(Says(run, "GRBL accepte toutes les lignes du programme"));
    }
  }
}

TEST(SendTest, BadPortsDevicesAndProgramsSendNothing) {
  GrblSim sim(Link::kPty, {});
  const std::string good = TemporaryFile("good.gcode", Job(5));
  const struct {
    std::vector<std::string> args;
    // 2 for a command line that cannot be used, including a --from-line past the program's end; 1
    // for a port or a program that is refused.
    int status;
    std::string message;
  } cases[] = {
      {{good, "--port", "/nonexistent/ttyUSB9"},
       1,
       "filtrac-send: Ne peut ouvrir le port /nonexistent/ttyUSB9 : périphérique introuvable\n"},
      {{good, "--port", "tcp:127.0.0.1:1"},
       1,
       "filtrac-send: Ne peut ouvrir le port tcp:127.0.0.1:1 : connexion refusée\n"},
      {{good, "--port", "tcp:nulle-part"},
       1,
       "Ne peut ouvrir le port tcp:nulle-part : adresse attendue"},
      {{TemporaryFile("long.gcode",
                      Job(5) + "G1 X1 Y1 Z1 A1 F100" + std::string(70, ' ') + "F100\n"),
        "--port", sim.port()},
       1,
       "long.gcode : ligne 16 : 94 octets avec le saut de ligne"},
      {{TemporaryFile("letters.gcode", "G0 X0 Y0 Z0 A0\nG1 X1 Q3 F100\n"), "--port", sim.port()},
       1,
       "letters.gcode : ligne 2 : « Q » n'est pas une lettre que GRBL lit ; rien n'a été envoyé"},
      {{"/nonexistent.gcode", "--port", sim.port()}, 1, "Ne peut lire /nonexistent.gcode : "},
      {{good}, 2, "filtrac-send: option --port manquante\n"},
      {{good, "--port", sim.port(), "--from-line", "0"},
       2,
       "filtrac-send: --from-line attend un numéro de ligne, à partir de 1\n"},
      {{good, "--port", sim.port(), "--baud", "vite"},
       2,
       "filtrac-send: --baud attend une vitesse de 1200 à 4000000 bauds\n"},
      {{good, "--port", sim.port(), "--vite"}, 2, "filtrac-send: option inconnue --vite\n"},
      {{good, good, "--port", sim.port()}, 2, "filtrac-send: argument en trop " + good + "\n"},
      {{good, "--port", sim.port(), "--from-line", "99"}, 2, "le programme n'a que 15 lignes"},
  };
  for (const auto& c : cases) {
    const SendRun run = RunSend(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0] << "\n" << run.errors;
    EXPECT_TRUE(Says(run, c.message));
  }
  // Not even a reset or a `$I` went out: every case naming this port fails before it writes to it.
  EXPECT_EQ(sim.bytes_received(), 0);
}

// The program is read whole before the port opens, from a regular file or standard input,
// and bounded: a device, a FIFO or an endless input ends at once with a message.
TEST(SendTest, SpecialEndlessAndHugeProgramsSendNothing) {
  GrblSim sim(Link::kPty, {});
  // Creating a throwaway file is the way to get the scratch folder's path.
  const std::string folder = std::filesystem::path(TemporaryFile("x", "")).parent_path();
  const std::string fifo = folder + "/fifo.gcode";
  // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang until the
  // run's time limit.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero_link = folder + "/zero.gcode";
  // The link's target decides, not the link, while the message still names the path as given.
  std::filesystem::create_symlink("/dev/zero", zero_link);
  const std::string huge = TemporaryFile("huge.gcode", Job(5));
  // One byte over the 256 MiB limit, the smallest size that must be refused.
  std::filesystem::resize_file(huge, (std::size_t{256} << 20) + 1);  // sparse: no disk used
  const std::string wide =
      TemporaryFile("wide.gcode", Job(5) + "(" + std::string(70000, 'x') + ")\n");
  const struct {
    std::vector<std::string> args;
    // The path of a file to open as standard input, not its contents; empty leaves the input as it
    // is.
    std::string input;
    std::string message;
  } cases[] = {
      {{fifo},
       "",
       "filtrac-send: Ne peut lire " + fifo +
           " : ce n'est pas un fichier ordinaire ; rien n'a été envoyé\n"},
      {{"/dev/zero"},
       "",
       "filtrac-send: Ne peut lire /dev/zero : ce n'est pas un fichier ordinaire ; rien n'a été "
       "envoyé\n"},
      {{zero_link},
       "",
       "filtrac-send: Ne peut lire " + zero_link +
           " : ce n'est pas un fichier ordinaire ; rien n'a été envoyé\n"},
      {{folder},
       "",
       "filtrac-send: Ne peut lire " + folder +
           " : ce n'est pas un fichier ordinaire ; rien n'a été envoyé\n"},
      {{"/nonexistent.gcode"},
       "",
       "filtrac-send: Ne peut lire /nonexistent.gcode : fichier introuvable ; rien n'a été "
       "envoyé\n"},
      {{huge},
       "",
       "filtrac-send: Ne peut lire " + huge + " : plus de 256 Mio ; rien n'a été envoyé\n"},
      {{"-"},
       "/dev/zero",
       "filtrac-send: Ne peut lire l'entrée standard : plus de 256 Mio ; rien n'a été envoyé\n"},
      {{wide},
       "",
       "filtrac-send: " + wide +
           " : ligne 16 : ligne trop longue : plus de 65536 octets ; rien n'a été envoyé\n"},
      {{"-"},
       wide,
       "filtrac-send: l'entrée standard : ligne 16 : ligne trop longue : plus de 65536 octets ; "
       "rien n'a été envoyé\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--port", sim.port()});
    const SendRun run = RunSend(args, {}, 20, false, c.input);
    EXPECT_EQ(run.status, 1) << c.args[0];
    // The whole of stderr is compared, so a second message or a progress bar would fail.
    EXPECT_EQ(run.errors, c.message);
  }
  EXPECT_EQ(sim.bytes_received(), 0);
}

TEST(SendTest, ReadsTheProgramFromStandardInputForADash) {
  GrblSim sim(Link::kPty, {});
  const std::string job = Job(20);
  // The dash stands for the program's path; the file itself is handed over as standard input.
  const SendRun run = RunSend({"-", "--port", sim.port(), "--quiet"}, {}, 40, false,
                              TemporaryFile("stdin.gcode", job));
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(sim.Lines(), "$I\n" + Blocks(job));
}

// Two ways to be turned away after the port has opened: no greeting, then an axis the controller
// does not have.
TEST(SendTest, ADeviceThatNeverGreetsOrLacksAnAxisGetsNoProgram) {
  SimOptions silent;
  silent.greets = false;
  GrblSim quiet(Link::kPty, silent);
  const SendRun run = RunSend({TemporaryFile("job.gcode", Job(5)), "--port", quiet.port()});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Says(run, "le contrôleur ne s'est pas présenté comme GRBL en 5 s"));
  EXPECT_EQ(quiet.bytes_received(), 1);  // the soft reset only

  // Interrupted while waiting: it ends there.
  bool sent = false;
  const SendRun stopped = RunSend({TemporaryFile("job.gcode", Job(5)), "--port", quiet.port()},
                                  [&](pid_t pid, double t) {
                                    // Half a second falls well inside the 5 s wait for a greeting.
                                    // The comma keeps both actions under the `if`, so the signal
                                    // goes out once.
                                    if (!sent && t > 0.5) kill(pid, SIGINT), sent = true;
                                  });
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.errors,
            "filtrac-send: interrompu avant l'envoi du programme ; rien n'a été envoyé\n");

  GrblSim sim(Link::kTcp, {});
  // The same job with its last two axes named U and V, while the controller has X, Y, Z and A.
  const SendRun uv = RunSend({TemporaryFile("uv.gcode", Job(5, "XYUV")), "--port", sim.port()});
  EXPECT_EQ(uv.status, 1);
  EXPECT_TRUE(Says(uv,
                   "l'axe « U » du programme est inconnu du contrôleur (ses axes : XYZA) ; "
                   "rien n'a été envoyé"));
  // The axes are compared after the `$I` query and before the first block.
  EXPECT_EQ(sim.Lines(), "$I\n");
}

}  // namespace
}  // namespace filtrac::machine::test
