// How busy filtrac-send keeps a 115200-baud link on 4,000 short cutting lines, against sending
// one line and waiting for its "ok"; whether the planner runs dry while moves outlast their
// line's crossing; the sender's CPU time over the run's. Prints the figures and their targets.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "grblsim.h"
#include "sendrun.h"

using namespace filtrac::machine::test;

namespace {

constexpr int kLines = 4000;
constexpr int kBaud = 115200;

// `count` cutting moves of `step` mm on each axis (2 step long) at 10 mm/s, after the set-up
// and the heat: lines of 39 bytes, 3.4 ms on the link.
std::string Cuts(double step, int count) {
  std::string text = "G21 G90\nG94\nG0 X0 Y0 Z0 A0\nM3 S1000\n";
  for (int i = 1; i <= count; ++i) {
    char line[96];
    std::snprintf(line, sizeof line, "G1 X%.3f Y%.3f Z%.3f A%.3f F600\n", 10 + step * i,
                  5.0 + step * (i % 2), 10 + step * i, 5.0 + step * (i % 2));
    text += line;
  }
  return text + "M5\nM2\n";
}

// The link's use from the 100th line to the 100th before the end: bytes carried over bytes
// it could carry.
double Busy(const GrblSim& sim) {
  const auto marks = sim.Newlines();
  if (marks.size() < 300) return 0;
  const auto& [t0, b0] = marks[100];
  const auto& [t1, b1] = marks[marks.size() - 100];
  return (b1 - b0) * 10.0 / kBaud / (t1 - t0);
}

// Sends each line and waits for its answer, as the simplest senders do.
void SendAndWait(const GrblSim& sim, const std::string& program) {
  const int fd = open(sim.port().c_str(), O_RDWR | O_NOCTTY);
  std::string in;
  const auto answer = [&](const std::string& want) {
    char buffer[256];
    while (in.find(want) == std::string::npos) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) return;
      in.append(buffer, n);
    }
    in.erase(0, in.find(want) + want.size());
  };
  answer("for help]\r\n");
  for (size_t from = 0, end; (end = program.find('\n', from)) != std::string::npos;
       from = end + 1) {
    const std::string line = program.substr(from, end - from + 1);
    [[maybe_unused]] const auto n = write(fd, line.data(), line.size());
    answer("ok\r\n");
  }
  close(fd);
}

// Runs until the simulated machine is idle with nothing left.
void WaitIdle(const GrblSim& sim, size_t lines) {
  while (sim.Newlines().size() < lines) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

}  // namespace

int main() {
  const std::string short_moves = Cuts(0.01, kLines);  // 2 ms a move
  const std::string long_moves = Cuts(0.02, kLines);   // 4 ms a move
  const std::string path = TemporaryFile("short.gcode", short_moves);
  const std::string long_path = TemporaryFile("long.gcode", long_moves);
  const size_t lines = kLines + 6;

  SimOptions options;
  options.baud = kBaud;
  double busy = 0, cpu = 0, seconds = 0;
  {
    GrblSim sim(GrblSim::Link::kPty, options);
    const SendRun run = RunSend({path, "--port", sim.port(), "--quiet"}, {}, 120);
    busy = Busy(sim);
    cpu = run.cpu;
    seconds = run.seconds;
    if (run.status != 0) std::fprintf(stderr, "filtrac-send: %s\n", run.errors.c_str());
  }
  double waiting = 0;
  {
    GrblSim sim(GrblSim::Link::kPty, options);
    SendAndWait(sim, short_moves);
    waiting = Busy(sim);
  }
  int dry = -1, dry_waiting = -1;
  {
    GrblSim sim(GrblSim::Link::kPty, options);
    const SendRun run = RunSend({long_path, "--port", sim.port(), "--quiet"}, {}, 120);
    dry = run.status == 0 ? sim.planner_dry() : -1;
  }
  {
    GrblSim sim(GrblSim::Link::kPty, options);
    SendAndWait(sim, long_moves);
    WaitIdle(sim, lines);
    dry_waiting = sim.planner_dry();
  }
  std::printf("| Figure | filtrac-send | Send and wait | Target |\n| --- | --- | --- | --- |\n");
  std::printf(
      "| Link busy, 4,000 lines of 2 ms moves at 115200 baud | %.1f %% | %.1f %% | at "
      "least 95 %% |\n",
      100 * busy, 100 * waiting);
  std::printf("| Planner runs dry, 4,000 lines of 4 ms moves | %d times | %d times | never |\n",
              dry, dry_waiting);
  std::printf("| Sender CPU time over the run's | %.2f %% (%.2f s of %.1f s) | | under 5 %% |\n",
              100 * cpu / seconds, cpu, seconds);
  return 0;
}
