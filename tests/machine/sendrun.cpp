/*
 * Runs the sending command as a child process and makes the jobs and files it is given. RunSend
 * loops about every 10 ms: it drains stderr, sees whether the child has ended, applies the time
 * limit, then calls the caller's function on the same thread, which may signal the child or cut
 * the link meanwhile.
 */
#include "sendrun.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#ifndef FILTRAC_SEND
#error "FILTRAC_SEND names the command under test"
#endif

extern char** environ;

namespace filtrac::machine::test {

SendRun RunSend(const std::vector<std::string>& args,
                const std::function<void(pid_t, double)>& during, double timeout, bool terminal,
                const std::string& input) {
  std::vector<std::string> words{FILTRAC_SEND};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  int errors[2];
  // Either way the parent reads from errors[0] and the child writes to errors[1].
  if (terminal ? openpty(&errors[0], &errors[1], nullptr, nullptr, nullptr) != 0
               : pipe(errors) != 0)
    return {};
  // Reads must not block, or a silent child would stop the loop from reaching its time limit.
  fcntl(errors[0], F_SETFL, O_NONBLOCK);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, errors[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (!input.empty())
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  SendRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return run;
  posix_spawn_file_actions_destroy(&actions);
  // While the parent kept this end open, the last blocking read would never see the output end.
  close(errors[1]);
  const auto read_errors = [&] {
    char buffer[4096];
    ssize_t n;
    while ((n = read(errors[0], buffer, sizeof buffer)) > 0) run.errors.append(buffer, n);
  };
  int status = 0;
  rusage usage{};
  while (true) {
    read_errors();
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (wait4(pid, &status, WNOHANG, &usage) == pid) {
      run.seconds = elapsed;
      break;
    }
    if (elapsed > timeout) {
      kill(pid, SIGKILL);
      // After a timeout the child is reaped and its messages kept, but `status` and `cpu` stay at
      // their defaults.
      wait4(pid, &status, 0, &usage);
      run.seconds = elapsed;
      read_errors();
      close(errors[0]);
      return run;
    }
    if (during) during(pid, elapsed);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The child has ended, so blocking reads can take all that remains.
  fcntl(errors[0], F_SETFL, 0);
  read_errors();
  close(errors[0]);
  // Death by a signal reads as in a shell: SIGTERM, 15, gives 143.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
            usage.ru_stime.tv_usec / 1e6;
  return run;
}

// The text has `cuts` + 10 lines, and cut i is on line i + 7; tests rely on this count.
std::string Job(int cuts, const std::string& axes) {
  std::string text = "(Filtrac aile : essai)\nG21 G90\nG94\n";
  const auto move = [&](const char* g, double x, double y, const char* f) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %c%.3f %c%.3f %c%.3f %c%.3f%s\n", g, axes[0], x, axes[1],
                  y, axes[2], x, axes[3], y, f);
    text += line;
  };
  move("G0", 0, 0, "");
  move("G0", 10, 5, "");
  text += "M3 S1000\nG4 P0.2\n";
  for (int i = 1; i <= cuts; ++i) move("G1", 10 + 0.1 * i, 5 + 0.1 * (i % 2), " F1200");
  text += "M5\n";
  move("G0", 0, 0, "");
  return text + "M2\n";
}

namespace {

// The test program's scratch folder, removed when it ends.
struct Scratch {
  // The process number keeps test programs running side by side apart.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("filtrac-send-" + std::to_string(getpid()));
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

}  // namespace

std::string TemporaryFile(const std::string& name, const std::string& text) {
  // Made at the first call and destroyed at exit, so files outlast the test that wrote them; a
  // name used again is overwritten.
  static Scratch scratch;
  const std::filesystem::path& folder = scratch.folder;
  std::filesystem::create_directories(folder);
  const auto path = folder / name;
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

}  // namespace filtrac::machine::test
