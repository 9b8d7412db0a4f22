// The performance table: each figure of Filtrac beside its anchor, both measured in this run
// (alternating rounds, medians), the ratio, and the target. Whole-process figures start this
// program again as a child (start-up, the cut-data window, the drag step) or run the
// converters as processes, in pairs.
//
// Run on a Release build: build-rel/filtrac_benchmarks [--quick] [--wing]
// (--wing: the wing engine's rows alone)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "editor/rastercanvas.h"
#include "editor/redrawview.h"
#include "fakeview.h"
#include "numbers/numbertext.h"
#include "output/cutdata.h"
#include "shell/application.h"
#include "shell/mainwindow.h"
#include "shell/paintbox.h"
#include "shell/startup.h"
#include "wing/core.h"
#include "wing/gcode.h"
#include "wing/job.h"
#include "wing/naca.h"
#include "wing/projectfile.h"

// POSIX leaves this declaration to the program. Run copies the list to build the environment of
// its children.
extern char** environ;

namespace filtrac {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fixed separator keeps the number texts the same whatever the locale, and readable by strtod
// and from_chars in ParseRow.
constexpr NumberFormat kPoint{'.'};
constexpr int kWidth = TForm1::kAreaWidth;
constexpr int kHeight = TForm1::kAreaHeight;

bool quick = false;  // fewer points and rounds, to try the program out

template <typename T>
void Keep(const T& value) {
  // The empty assembly takes the value's address and claims to touch memory, so the optimizer has
  // to compute the value and store it. Without this, a loop whose results go unused could be
  // removed and time as nothing.
  asm volatile("" : : "g"(&value) : "memory");
}

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Works on its own copy, so the caller's order is kept. The list must not be empty. With an even
// count it takes the upper of the two middle values: of two rounds, the larger.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Nanoseconds per item of `a` and `b`, each call doing `items` items: rounds alternate
// between the two, each round repeating its call for at least 20 ms; the medians.
struct Pair {
  double a, b;
};
// Taking turns spreads a slow change of the machine's speed over both sides, which keeps their
// ratio steadier than timing one after the other.
Pair Alternate(const std::function<void()>& a, const std::function<void()>& b, double items,
               int rounds = 9) {
  std::vector<double> ta, tb;
  // The body runs at least once, so a call longer than 20 ms is timed by itself. Ten calls of 4096
  // items in 21 ms give 21e6 / 40960, about 513 ns an item.
  auto time = [&](const std::function<void()>& f) {
    const auto start = Clock::now();
    int calls = 0;
    do {
      f();
      ++calls;
    } while (Clock::now() - start < std::chrono::milliseconds(20));
    return Seconds(Clock::now() - start) * 1e9 / (calls * items);
  };
  a();
  b();  // warm both
  // A quick run takes three rounds whatever number the caller asked for.
  for (int r = 0; r < (quick ? 3 : rounds); ++r) {
    ta.push_back(time(a));
    tb.push_back(time(b));
  }
  return {Median(ta), Median(tb)};
}

// ---- The table ---------------------------------------------------------------------------

struct Row {
  std::string figure, filtrac, anchor, ratio, target;
  // Decided by the caller from the unrounded figures; main counts these for the closing line.
  bool met;
};
std::vector<Row> rows;

// The format must hold exactly one conversion for a double, so cells with several figures join
// several calls. A result over 63 characters is cut off.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

void AddRow(const std::string& figure, const std::string& filtrac, const std::string& anchor,
            const std::string& ratio, const std::string& target, bool met) {
  // The row is kept for main's count and printed at once; the flush shows it while later, slower
  // rows are still being measured, even when the output goes to a file.
  rows.push_back({figure, filtrac, anchor, ratio, target, met});
  std::printf("%-44s %s | %s | %s | %s | %s\n", figure.c_str(), filtrac.c_str(), anchor.c_str(),
              ratio.c_str(), target.c_str(), met ? "met" : "MISSED");
  std::fflush(stdout);
}

// ---- Numbers -----------------------------------------------------------------------------

// Stored coordinates of up to +-1000 mm, as typed with up to six decimals.
std::vector<Real> Coordinates() {
  // The fixed seed gives the same 4096 values at each call, so NumberTextRow and ParseRow work on
  // the same coordinates in every run.
  std::mt19937_64 random(7);
  std::vector<Real> values;
  for (int i = 0; i < 4096; ++i) {
    // The count is in millionths of a millimetre, from -1e9 to 1e9, which is -1000 to 1000 mm.
    const long double micrometres = static_cast<long double>(random() % 2000000001) - 1e9L;
    const int decimals = static_cast<int>(random() % 7);
    // Rounds to the chosen number of decimals. With 2 decimals the scale is 10000: 123456789
    // becomes 12346 * 10000, stored as 123.46 mm.
    const long double scale = std::pow(10.0L, 6 - decimals);
    values.push_back(Ext(std::round(micrometres / scale) * scale / 1e6L));
  }
  return values;
}

void NumberTextRow() {
  const std::vector<Real> values = Coordinates();
  std::vector<double> doubles;
  // Converted ahead of the timing, so the anchors are not charged for it.
  for (const Real& v : values) doubles.push_back(static_cast<double>(v.value()));
  char buffer[64];
  const auto [filtrac, snprintf_ns] = Alternate(
      [&] {
        for (const Real& v : values) Keep(RealToText(kPoint, v));
      },
      [&] {
        for (const double d : doubles) Keep(std::snprintf(buffer, sizeof buffer, "%.6f", d));
      },
      static_cast<double>(values.size()));
  // RealToText is timed again so that to_chars gets a partner to alternate with. This second
  // figure is dropped; the row and its target use the first.
  const auto [unused, to_chars_ns] = Alternate(
      [&] {
        for (const Real& v : values) Keep(RealToText(kPoint, v));
      },
      [&] {
        for (const double d : doubles) {
          Keep(std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, 6));
        }
      },
      static_cast<double>(values.size()));
  (void)unused;
  // The ratio is the anchor's time over Filtrac's, so higher is better: 90 ns against 30 ns is
  // 3.00x and just meets the target. The doubled percent signs print the anchor's own format
  // literally.
  AddRow("RealToText, coordinates of +-1000 mm", Format("%.0f ns", filtrac),
         Format("snprintf(\"%%.6f\") %.0f ns", snprintf_ns) +
             Format("; to_chars fixed 6: %.0f ns", to_chars_ns),
         Format("%.2fx faster than snprintf", snprintf_ns / filtrac), "3x faster than snprintf",
         snprintf_ns / filtrac >= 3);
}

void ParseRow() {
  std::vector<std::string> texts;
  for (const Real& v : Coordinates()) texts.push_back(RealToText(kPoint, v));
  // Every third text loses its trailing zeros: "12.500000" would become "12.5". The loop has no
  // check for an empty text and relies on meeting a character other than '0'.
  for (std::size_t i = 0; i < texts.size(); i += 3) {  // as typed: fewer decimals
    while (texts[i].back() == '0') texts[i].pop_back();
  }
  const auto [filtrac, strtod_ns] = Alternate(
      [&] {
        for (const std::string& t : texts) Keep(ParseField(kPoint, t));
      },
      [&] {
        for (const std::string& t : texts) Keep(std::strtod(t.c_str(), nullptr));
      },
      static_cast<double>(texts.size()));
  const auto [unused, from_chars_ns] = Alternate(
      [&] {
        for (const std::string& t : texts) Keep(ParseField(kPoint, t));
      },
      [&] {
        // from_chars returns a status and writes the number here, so both the status and the last
        // number are kept from the optimizer.
        double d = 0;
        for (const std::string& t : texts) Keep(std::from_chars(t.data(), t.data() + t.size(), d));
        Keep(d);
      },
      static_cast<double>(texts.size()));
  (void)unused;
  AddRow("ParseField, typed coordinates", Format("%.0f ns", filtrac),
         Format("strtod %.0f ns", strtod_ns) + Format("; from_chars: %.0f ns", from_chars_ns),
         Format("%.2fx faster than strtod", strtod_ns / filtrac), "1.5x faster than strtod",
         strtod_ns / filtrac >= 1.5);
}

// ---- Redraws -----------------------------------------------------------------------------

// A dense closed curve across the start-up view (x -39 .. 139, y -12 .. 112 mm), a few
// pixels between points, shifted by `shift` mm to the right.
Path Curve(int points, long double shift) {
  // The path counts its points from 1, so a last point of 0 is an empty path before the first
  // append.
  Path path;
  path.LastPoint = 0;
  // One step moves x by at most 80 * 3 * 0.004 = 0.96 mm and y by at most 0.88 mm. The curve
  // closes after 2 pi / 0.004, about 1571 points, so a long path retraces it many times. A shift
  // of 1000 puts x between 970 and 1130, wholly right of the view.
  for (int k = 1; k <= points; ++k) {
    const long double t = k * 0.004L;
    path.Append(Ext(50 + shift + 80 * std::sin(3 * t + 0.5L)), Ext(50 + 55 * std::sin(4 * t)));
  }
  return path;
}

// Gives the anchor its points already in pixels. This runs before the timing, so QPainter is
// measured on the drawing alone.
std::vector<QPoint> PixelsOf(const EditorState& s) {
  std::vector<QPoint> pixels;
  for (int k = 1; k <= s.path.LastPoint; ++k) {
    const PixelPoint p = s.ToPixel(s.path.PointX[k], s.path.PointY[k], kHeight);
    pixels.emplace_back(p.x, p.y);
  }
  return pixels;
}

void RedrawRow(const char* figure, double shift) {
  const int points = quick ? 100000 : 1000000;
  EditorState s;
  s.Init(kWidth, kHeight);
  s.path = Curve(points, shift);
  RasterCanvas canvas(kWidth, kHeight);
  testing::CanvasOnlyView view(canvas);
  RedrawView(s, view);
  const std::vector<QPoint> pixels = PixelsOf(s);
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  // Filled once, outside the timing; the anchor then draws over its own earlier lines.
  image.fill(Qt::white);
  const auto [filtrac, qpainter] =
      Alternate([&] { RedrawView(s, view); },
                [&] {
                  QPainter painter(&image);
                  painter.setRenderHint(QPainter::Antialiasing, false);
                  painter.setPen(QPen(Qt::black, 1));
                  painter.drawPolyline(pixels.data(), static_cast<int>(pixels.size()));
                },
                points, 7);
  // Here the ratio is Filtrac's time over the anchor's, the reverse of the number rows: below 1 is
  // better.
  AddRow(figure, Format("%.1f ns/point", filtrac),
         Format("QPainter::drawPolyline %.1f ns/point", qpainter),
         Format("%.2fx the QPainter time", filtrac / qpainter), "faster than QPainter",
         filtrac < qpainter);
}

// ---- Processes ---------------------------------------------------------------------------

struct Process {
  // Wall time from just before the spawn until the child has been reaped, so process creation and
  // exit are included.
  double seconds = 0;
  long peak_kb = 0;
  std::string out;
  // The raw wait status, to be read with WIFEXITED and WEXITSTATUS, not the exit code itself.
  int status = 0;
};

// Runs a program to its end with extra environment entries; its standard output is kept.
Process Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
  for (const std::string& e : env) environment.push_back(e);
  // The pointers are taken after `environment` is complete: a vector that grows moves its strings,
  // which would leave earlier pointers dangling. Both arrays need a closing null pointer.
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);  // Qt's notes
  Process result;
  const auto start = Clock::now();
  pid_t pid = 0;
  // posix_spawn returns an error number, not -1, and does not search PATH, so the first argument
  // must be a path to the program.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  // The parent has to give up its copy of the write end, or the read loop would never see the end
  // of the output.
  close(pipe_fds[1]);
  char buffer[4096];
  // The output is drained before waiting. A child that fills the pipe blocks until someone reads,
  // so waiting first could hang both processes.
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) result.out.append(buffer, n);
  close(pipe_fds[0]);
  struct rusage usage;
  // wait4 reports the usage of this one child, with its peak resident size in kilobytes on Linux;
  // getrusage for children would give the largest of those run so far.
  wait4(pid, &result.status, 0, &usage);
  result.seconds = Seconds(Clock::now() - start);
  result.peak_kb = usage.ru_maxrss;
  posix_spawn_file_actions_destroy(&actions);
  // Death by a signal counts as failure too, so a Process returned to a caller has exited with
  // code 0.
  if (!WIFEXITED(result.status) || WEXITSTATUS(result.status) != 0) {
    // A failed run would pass for a fast one.
    std::string command;
    for (const std::string& a : args) command += a + " ";
    std::fprintf(stderr, "%sfailed (status %d)\n", command.c_str(), result.status);
    std::exit(1);
  }
  return result;
}

// Both globals are set in main after the --child branch, so they are empty inside a child process
// and must not be used there.
std::string self;  // this program
fs::path folder;   // scratch files

void WritePoints(const fs::path& file, int points) {
  // The same seed for both sizes makes the small file the first 1000 lines of the big one.
  std::mt19937_64 random(11);
  std::ofstream out(file, std::ios::binary);
  char line[64];
  for (int k = 0; k < points; ++k) {
    const double x = static_cast<double>(random() % 2000000001) / 1e6 - 1000;
    const double y = static_cast<double>(random() % 2000000001) / 1e6 - 1000;
    // snprintf returns the length of the line, which is what write needs. The format keeps six
    // significant digits, so 123.456789 is written as 123.457.
    out.write(line, std::snprintf(line, sizeof line, "%.6g %.6g\n", x, y));
  }
}

// A converter run through filtrac_peak: its own time and peak memory.
std::pair<double, double> Measured(const std::vector<std::string>& command) {
  // The helper is looked for in this program's own folder. It gets the command as its arguments,
  // and its output must start with the seconds and the kilobytes; figures that cannot be read stay
  // 0.
  std::vector<std::string> args{(fs::path(self).parent_path() / "filtrac_peak").string()};
  args.insert(args.end(), command.begin(), command.end());
  double seconds = 0, kb = 0;
  std::sscanf(Run(args).out.c_str(), "%lf %lf", &seconds, &kb);
  return {seconds, kb};
}

void ConverterRow(const fs::path& binary_folder) {
  const int points = quick ? 100000 : 1000000;
  const fs::path big = folder / "points.txt", small = folder / "few.txt";
  WritePoints(big, points);
  WritePoints(small, 1000);
  const std::string cut = (binary_folder / "filtrac-cut").string();
  const std::string floor = (binary_folder / "filtrac_cut_floor").string();
  const std::string out = (folder / "out.cut").string();
  std::vector<double> tf, tb, peaks;
  for (int i = 0; i < (quick ? 2 : 5); ++i) {
    // The two converters take turns on the same input and overwrite the same output file.
    const auto f = Measured({cut, big.string(), out});
    tf.push_back(f.first);
    peaks.push_back(f.second);
    tb.push_back(Measured({floor, big.string(), out}).first);
  }
  const double peak = Median(peaks), few = Measured({cut, small.string(), out}).second;
  // Subtracting the peak of the 1000-point run removes the memory the program needs whatever its
  // input. A difference of 9756 KB over the 999000 extra points is 10.0 bytes a point.
  const double per_point = (peak - few) * 1024.0 / (points - 1000);
  const double ratio = Median(tf) / Median(tb);
  AddRow(Format("filtrac-cut, %.0f points", points),
         Format("%.2f s", Median(tf)) + Format(", %.0f MB peak", peak / 1024.0) +
             Format(" (%.1f bytes/point)", per_point),
         Format("from_chars, to_chars, one write: %.2f s", Median(tb)),
         Format("%.2fx the floor", ratio), "within 2x the floor; no more than 16 bytes/point",
         ratio <= 2 && per_point <= 16);
}

std::vector<std::string> Offscreen() {
  // main creates these home and runtime folders before the first row; the offscreen platform lets
  // the windows paint without a display.
  return {"QT_QPA_PLATFORM=offscreen", "HOME=" + (folder / "home").string(),
          "XDG_RUNTIME_DIR=" + (folder / "runtime").string()};
}

void StartupRow() {
  std::vector<double> tf, tb;
  for (int i = 0; i < (quick ? 3 : 25); ++i) {
    // Run's own wall time is the figure here: the child reports nothing and ends itself after its
    // first paint.
    tf.push_back(Run({self, "--child", "start-filtrac"}, Offscreen()).seconds);
    tb.push_back(Run({self, "--child", "start-bare"}, Offscreen()).seconds);
  }
  const double ratio = Median(tf) / Median(tb);
  AddRow("Start-up to the first painted main window", Format("%.0f ms", Median(tf) * 1e3),
         Format("bare Qt main window and menu bar: %.0f ms", Median(tb) * 1e3),
         Format("%.2fx", ratio), "within 1.2x", ratio <= 1.2);
}

// A child reports "seconds kilobytes" of its measured step.
std::pair<double, double> Reported(const Process& p) {
  // Reads what the child printed to standard output. The drag child has no memory figure and
  // prints 0 in its place.
  double seconds = 0, kb = 0;
  std::sscanf(p.out.c_str(), "%lf %lf", &seconds, &kb);
  return {seconds, kb};
}

void CutWindowRow() {
  // Kept as text because it serves both as the child's argument and in the row's name.
  const std::string points = quick ? "100000" : "1000000";
  std::vector<double> tf, tb, mf, mb;
  for (int i = 0; i < (quick ? 1 : 3); ++i) {
    const auto f = Reported(Run({self, "--child", "cut-filtrac", points}, Offscreen()));
    const auto b = Reported(Run({self, "--child", "cut-anchor", points}, Offscreen()));
    tf.push_back(f.first);
    mf.push_back(f.second);
    tb.push_back(b.first);
    mb.push_back(b.second);
  }
  // Time and memory each get their own medians, which may come from different rounds; the target
  // needs both ratios within 2.
  const double time_ratio = Median(tf) / Median(tb), memory_ratio = Median(mf) / Median(mb);
  AddRow("\"Données cut\", " + points + " points",
         Format("%.2f s", Median(tf)) + Format(", %.0f MB", Median(mf) / 1024),
         Format("setPlainText of the text: %.2f s", Median(tb)) +
             Format(", %.0f MB", Median(mb) / 1024),
         Format("%.2fx the time", time_ratio) + Format(", %.2fx the memory", memory_ratio),
         "within 2x, time and memory", time_ratio <= 2 && memory_ratio <= 2);
}

void DragRow() {
  // The point count is the same in a quick run. Multiplying the seconds by 60 gives the share of a
  // frame: 5 ms is 0.30.
  const auto step = Reported(Run({self, "--child", "drag", "100000"}, Offscreen()));
  AddRow("Modify-drag step, 100000 points (move, store, redraw)",
         Format("%.1f ms", step.first * 1e3), "a 60 Hz frame: 16.7 ms",
         Format("%.2f of a frame", step.first * 60), "less than a frame", step.first * 60 < 1);
}

// ---- The wing engine ---------------------------------------------------------------------

// A NACA section's file of about `points` points (`points` / 2 + 1 a surface), rounded to
// `decimals` of the unit chord.
std::string NacaFile(const std::string& digits, int points, int decimals) {
  // The name carries the digits, the point count and the decimals, so jobs with different settings
  // keep separate files while both are in use by one row.
  const fs::path file = folder / ("naca" + digits + "-" + std::to_string(points) + "-" +
                                  std::to_string(decimals) + ".dat");
  std::ofstream out(file, std::ios::binary);
  out << "NACA " << digits << "\n";
  char line[64];
  for (const wing::Point2& p : wing::NacaProfile("naca:" + digits, points / 2).points)
    out.write(line, std::snprintf(line, sizeof line, "%.*f %.*f\n", decimals, p.x, decimals, p.y));
  return file.string();
}

// The sample wing job with both profiles and the tolerance replaced: NACA 2412 at the root,
// NACA 0012 at the tip, from files of `points` points rounded to `decimals`.
wing::Project WingJob(int points, int decimals, double tolerance) {
  wing::Project project = wing::LoadProject(fs::path(FILTRAC_EXAMPLES) / "wing.filtrac.toml");
  // Only the path is set here; the file is read again in each RunJob, which is why reading is part
  // of the times.
  project.root.profile = NacaFile("2412", points, decimals);
  project.tip.profile = NacaFile("0012", points, decimals);
  project.cut.tolerance = tolerance;
  return project;
}

// What filtrac-wing does for G-code: read the profiles, run the engine, write the program.
void CutWing(const wing::Project& project) {
  const wing::Job job = wing::RunJob(project);
  if (!job.result.ok()) {  // a failed job would pass for a fast one
    std::fprintf(stderr, "wing job failed: %s\n",
                 job.result.failures.empty() ? "?" : job.result.failures[0].message.c_str());
    std::exit(1);
  }
  // Keeping the text stops the G-code step from being optimized away.
  Keep(wing::GcodeText(job.result, project, "bench"));
}

// Seconds of a whole job (reading, engine, G-code) on the larger and the smaller job, rounds
// alternating, the target a bound on the ratio of their times.
void WingRow(const std::string& figure, const wing::Project& large, const std::string& anchor,
             const wing::Project& small, double within) {
  // One item a call makes the result nanoseconds per whole job. The two jobs may differ widely in
  // length; each side still gets at least one call and 20 ms a round.
  const auto [large_ns, small_ns] = Alternate([&] { CutWing(large); }, [&] { CutWing(small); }, 1);
  const double ratio = large_ns / small_ns;
  AddRow(figure, Format("%.1f ms", large_ns / 1e6), anchor + Format(": %.1f ms", small_ns / 1e6),
         Format("%.2fx its time", ratio), Format("within %.0fx", within), ratio <= within);
}

// The longest wait for a run asked to stop at a tenth, two tenths ... nine tenths of the job's
// time (reading included): what closing the designer or a new change waits for it.
void WingStopRow(const std::string& figure, const wing::Project& project) {
  // A single full run sets the scale for the stop times. With 2 s for the whole, the third stop is
  // asked for after 0.6 s.
  const auto start = Clock::now();
  CutWing(project);
  const double whole = Seconds(Clock::now() - start);
  double longest = 0;
  for (int round = 0; round < (quick ? 1 : 3); ++round)
    for (int tenth = 1; tenth <= 9; ++tenth) {
      std::stop_source stop;
      // The thread function takes no token, so the jthread's built-in one goes unused and the run
      // listens to `stop` alone.
      std::jthread run([&] { Keep(wing::RunJob(project, stop.get_token()).stopped); });
      std::this_thread::sleep_for(std::chrono::duration<double>(whole * tenth / 10));
      const auto asked = Clock::now();
      stop.request_stop();
      // The join is explicit so that the clock is read once the run has really ended. A run that
      // finished before the request adds almost nothing.
      run.join();
      // The worst wait counts, not a median: a single slow stretch without a check for the stop
      // must show.
      longest = std::max(longest, Seconds(Clock::now() - asked));
    }
  AddRow(figure, Format("%.1f ms", longest * 1e3), Format("the whole job: %.0f ms", whole * 1e3),
         Format("%.2f of 100 ms", longest / 0.1), "within 100 ms", longest <= 0.1);
}

// The core's mesh (sides and both ends cut into triangles) of a job on the larger and the
// smaller one: what the STL export and the designer's 3D view wait for.
void CoreRow(const std::string& figure, const wing::Project& large, const std::string& anchor,
             const wing::Project& small, double within) {
  // Both jobs run once before the timing, so the row measures the mesh and not the engine.
  const wing::Job big = wing::RunJob(large), little = wing::RunJob(small);
  if (!big.result.ok() || !little.result.ok()) {
    std::fprintf(stderr, "wing job failed\n");
    std::exit(1);
  }
  const auto [large_ns, small_ns] =
      Alternate([&] { Keep(wing::CoreMesh(big.result, large).triangles.size()); },
                [&] { Keep(wing::CoreMesh(little.result, small).triangles.size()); }, 1);
  const double ratio = large_ns / small_ns;
  AddRow(figure, Format("%.1f ms", large_ns / 1e6), anchor + Format(": %.1f ms", small_ns / 1e6),
         Format("%.2fx its time", ratio), Format("within %.0fx", within), ratio <= within);
}

void WingRows() {
  wing::Project sample = wing::LoadProject(fs::path(FILTRAC_EXAMPLES) / "wing.filtrac.toml");
  sample.folder = FILTRAC_EXAMPLES;
  WingRow("filtrac-wing, 2000 points to 4 decimals, tolerance 0.0005", WingJob(2000, 4, 0.0005),
          "the sample job", sample, 3);
  // The same job from clean files: what each point costs, apart from how many a rounded file
  // keeps.
  WingRow("filtrac-wing, 2000 points to 9 decimals, tolerance 0.0005", WingJob(2000, 9, 0.0005),
          "the sample job", sample, 3);
  // The same job against the sample's own files at its tolerance: what the file's size and
  // rounding cost, apart from the points a tolerance a hundred times finer needs.
  wing::Project fine_sample = sample;
  fine_sample.cut.tolerance = 0.0005;
  WingRow("filtrac-wing, 2000 points to 4 decimals, tolerance 0.0005", WingJob(2000, 4, 0.0005),
          "the sample job at tolerance 0.0005", fine_sample, 3);
  // Ten times the points with a limit of 20 leaves room above linear growth, while quadratic
  // growth, around 100 times, would miss it. The next row and the mesh row use the same step and
  // limit.
  WingRow("filtrac-wing, 20000 points to 5 decimals, tolerance 0.0005", WingJob(20000, 5, 0.0005),
          "2000 points", WingJob(2000, 5, 0.0005), 20);
  WingRow("filtrac-wing, 200000 points, tolerance 0.05", WingJob(200000, 9, 0.05), "20000 points",
          WingJob(20000, 9, 0.05), 20);
  // Read as straight lines between the points, so that the core keeps them all.
  const auto straight = [](wing::Project project) {
    // The project comes in by value, so the change stays in this copy. Root and tip are both
    // switched.
    project.root.smooth = project.tip.smooth = false;
    return project;
  };
  CoreRow("The core's mesh, 20000 points, tolerance 0.0005", straight(WingJob(20000, 5, 0.0005)),
          "2000 points", straight(WingJob(2000, 5, 0.0005)), 20);
  WingStopRow("A run of 200000 points stopped part way", WingJob(200000, 9, 0.0005));
}

// ---- Children ----------------------------------------------------------------------------

long StatusKb(const char* field) {
  // Lines there look like "VmRSS:   1234 kB". The field is matched at the start of the line with
  // its colon, and atol skips the blanks and stops at the unit. A field that is not found gives 0.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return 0;
}

// Ends the process once the window's first paint is complete.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget* window) : window_(window) {}
  // Installed on the application, the filter sees the events of every object in it. A paint may go
  // to a child widget, so the test compares the widget's top-level window with the one watched.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_) {
      // Several widgets paint in the first round; the flag lets just the first of them set the
      // timer.
      seen_ = true;
      // The filter runs before the paint is delivered, so ending here would cut it short. The zero
      // timer fires once control is back in the event loop, and _Exit skips the destructors, which
      // keeps teardown out of the start-up time.
      QTimer::singleShot(0, [] { std::_Exit(0); });
    }
    // The event must go on to its widget, or nothing would be painted.
    return false;
  }

 private:
  QWidget* window_;
  bool seen_ = false;
};

int StartFiltrac(int argc, char** argv) {
  FiltracApplication app(argc, argv);
  const auto program = StartProgram(app);
  FirstPaint watch(&program->Form1);
  app.installEventFilter(&watch);
  return app.exec();
}

// The anchor has a menu bar and an empty area of the same size as the editor's drawing area, and
// ends through the same filter, so both children stop at the same moment.
int StartBare(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  for (const char* item : {"Fichier", "Affichage", "Aide", "A propos"}) {
    window.menuBar()->addMenu(item);
  }
  // The main window takes ownership of the area in setCentralWidget and deletes it with itself.
  auto* area = new QWidget;
  area->setMinimumSize(kWidth, kHeight);
  window.setCentralWidget(area);
  FirstPaint watch(&window);
  app.installEventFilter(&watch);
  window.show();
  return app.exec();
}

// The text the cut-data window shows, one string, lines separated by '\n'.
std::string CutText(const Path& path) {
  std::string text;
  for (int k = 1; k <= path.LastPoint; ++k) {
    const Real x = path.PointX[k], y = path.PointY[k];
    // The separator goes before each line except the first, so the text ends without an empty
    // line.
    if (k > 1) text += '\n';
    text += CutLine(kPoint, SegmentTime(path, k, Ext(2)), x, y, x, y);
  }
  return text;
}

int CutWindowFiltrac(int argc, char** argv, int points) {
  FiltracApplication app(argc, argv);
  const auto program = StartProgram(app);
  program->Form1.setPath(Curve(points, 0));
  // Work left over from setting the path is handled now, outside the measured step.
  app.processEvents();
  QAction* command = program->Form1.findChild<QAction*>("Donnescut1");
  const long before = StatusKb("VmRSS:");
  const auto start = Clock::now();
  command->trigger();
  // Processing the pending events belongs to the step: the paints the command asked for count in
  // its time.
  app.processEvents();
  // The memory figure is the peak of the whole process less what was resident just before the
  // step: 80000 KB before and a peak of 210000 KB report 130000.
  std::printf("%f %ld\n", Seconds(Clock::now() - start), StatusKb("VmHWM:") - before);
  // _Exit does not flush stdio, and output to a pipe is buffered, so without this the parent would
  // read nothing.
  std::fflush(stdout);
  std::_Exit(0);
}

int CutWindowAnchor(int argc, char** argv, int points) {
  QApplication app(argc, argv);
  // Built before the memory and time readings, so the text itself is not charged to the widget.
  // Its conversion to a QString, inside the timed call, is.
  const std::string text = CutText(Curve(points, 0));
  QPlainTextEdit edit;
  edit.resize(425, 225);
  edit.show();
  app.processEvents();
  const long before = StatusKb("VmRSS:");
  const auto start = Clock::now();
  edit.setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  app.processEvents();
  std::printf("%f %ld\n", Seconds(Clock::now() - start), StatusKb("VmHWM:") - before);
  std::fflush(stdout);
  std::_Exit(0);
}

// The median step of a drag in "Modifier" mode: the move event, the store of the point,
// the redraw and the repaint of the drawing area.
int Drag(int argc, char** argv, int points) {
  FiltracApplication app(argc, argv);
  const auto program = StartProgram(app);
  TForm1& window = program->Form1;
  window.setPath(Curve(points, 0));
  window.findChild<QPushButton*>("ButtonModify")->click();
  app.processEvents();
  PaintBoxWidget* area = window.paintBox();
  // sendEvent delivers the event before it returns, so the handler's work falls inside the timed
  // step. On a release the left button is the one that changed but is no longer among those held
  // down, hence the two different button arguments.
  auto send = [&](QEvent::Type type, int x, int y) {
    const QPointF local(x, y);
    QMouseEvent event(type, local, area->mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(area, &event);
  };
  // The press starts the drag; the moves that follow carry the held left button.
  send(QEvent::MouseButtonPress, 300, 200);
  app.processEvents();
  std::vector<double> steps;
  for (int i = 0; i < 60; ++i) {
    const auto start = Clock::now();
    // The offsets cycle with periods 20 and 15, which meet again after 60 steps, so the 60
    // positions all differ and each step after the first really moves the pointer.
    send(QEvent::MouseMove, 300 + i % 20, 200 + i % 15);
    // repaint draws at once, while update would leave the drawing for the event loop, outside the
    // measured time.
    area->repaint();
    steps.push_back(Seconds(Clock::now() - start));
  }
  send(QEvent::MouseButtonRelease, 300, 200);
  std::printf("%f 0\n", Median(steps));
  std::fflush(stdout);
  std::_Exit(0);
}

int Child(int argc, char** argv) {
  // main has checked that there are at least three arguments; the point count is optional and is 0
  // when left out.
  const std::string what = argv[2];
  const int points = argc > 3 ? std::atoi(argv[3]) : 0;
  // Qt is told of one argument, the program's name, so it does not try to interpret the child's
  // mode and count.
  int qt_argc = 1;
  if (what == "start-filtrac") return StartFiltrac(qt_argc, argv);
  if (what == "start-bare") return StartBare(qt_argc, argv);
  if (what == "cut-filtrac") return CutWindowFiltrac(qt_argc, argv, points);
  if (what == "cut-anchor") return CutWindowAnchor(qt_argc, argv, points);
  if (what == "drag") return Drag(qt_argc, argv, points);
  // An unknown mode ends with a code other than 0, which Run in the parent reports before it stops
  // the benchmark.
  return 2;
}

}  // namespace
}  // namespace filtrac

int main(int argc, char** argv) {
  using namespace filtrac;
  // Comes first so that a child neither creates scratch folders nor prints the table's heading,
  // which would spoil the figures its parent reads.
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return Child(argc, argv);
  bool wing_only = false;
  for (int i = 1; i < argc; ++i) {
    quick = quick || std::strcmp(argv[i], "--quick") == 0;
    wing_only = wing_only || std::strcmp(argv[i], "--wing") == 0;
  }
  // The resolved absolute path is needed because posix_spawn does not search PATH, and because the
  // helper programs are looked for in the same folder.
  self = fs::canonical("/proc/self/exe").string();
  // The process number keeps the files of two runs at the same time apart.
  folder = fs::temp_directory_path() / ("filtrac-bench-" + std::to_string(getpid()));
  fs::create_directories(folder / "home");
  fs::create_directories(folder / "runtime");
  // Qt expects the runtime folder to be open to its owner alone.
  fs::permissions(folder / "runtime", fs::perms::owner_all);

  std::printf("figure | Filtrac | anchor | ratio | target | verdict\n");
  if (!wing_only) {
    NumberTextRow();
    ParseRow();
    ConverterRow(fs::path(self).parent_path());
    RedrawRow("RedrawView, path inside the view", 0);
    RedrawRow("RedrawView, path outside the view", 1000);
    StartupRow();
    CutWindowRow();
    DragRow();
  }
  WingRows();

  int missed = 0;
  for (const Row& row : rows) missed += row.met ? 0 : 1;
  std::printf("%d of %zu targets met\n", static_cast<int>(rows.size()) - missed, rows.size());
  fs::remove_all(folder);
  // A missed target does not change the exit code; the verdicts are in the printed table.
  return 0;
}
