// Runs filtrac-send as a child process and collects its exit, its messages and its CPU time.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace filtrac::machine::test {

struct SendRun {
  int status = -1;     // the exit status; 128 + N for a signal N; -1 not ended in time
  std::string errors;  // standard error
  double seconds = 0;  // wall time
  double cpu = 0;      // user and system time
};

// Runs filtrac-send with `args`; `during` is called every 10 ms with the child's pid and the
// time since it started until it ends (or `timeout` s pass, when it is killed). With
// `terminal`, its standard error is a terminal (a pseudo-terminal's). Its standard input is
// the file `input` when one is named.
SendRun RunSend(const std::vector<std::string>& args,
                const std::function<void(pid_t, double)>& during = {}, double timeout = 40,
                bool terminal = false, const std::string& input = "");

// A cut as the wing command writes it, on `axes`: the heat with a 0.2 s preheat, then `cuts`
// moves of 0.14 mm at 20 mm/s, 7 ms each.
std::string Job(int cuts, const std::string& axes = "XYZA");

// Writes `text` to a new file in the temporary folder and returns its path.
std::string TemporaryFile(const std::string& name, const std::string& text);

}  // namespace filtrac::machine::test
