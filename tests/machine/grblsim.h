// A GRBL 1.1 controller for the tests, written from GRBL's published interface: on a
// pseudo-terminal (as a serial port) or on a local TCP port, with its receive buffer (bytes
// that overflow it are lost), ok and error answers, the real-time bytes, a planner whose moves
// take their feed's time, and a link that carries bytes at a chosen baud rate both ways.
// Jogs ("$J=") move as GRBL's do and 0x85 cancels them.
// It runs in its own thread and records what it received and did.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace filtrac::machine::test {

struct SimOptions {
  int baud = 115200;          // both ways, 10 bits a byte
  int rx = 128;               // the receive buffer; it holds rx - 1 bytes
  bool report_rx = true;      // "[OPT:V,15,rx]"; false: "[OPT:V,15]"
  bool greet_at_open = true;  // greets when the port opens; false: only after a soft reset
  bool greets = true;         // false: never greets (another device)
  int planner_blocks = 15;
  std::string axes = "XYZA";
  std::vector<double> position = {0, 0, 0, 0};  // machine position
  std::vector<double> offset = {0, 0, 0, 0};    // work offset (WCO)
  std::map<std::string, int> errors;            // a line's text -> the error GRBL answers it with
  int alarm_after_lines = 0;  // > 0: ALARM:alarm_code once that many lines are taken
  int alarm_code = 1;
  double move_scale = 1;       // a move's time: its feed's time times this
  double hold_seconds = 0.05;  // deceleration to a stop after "!"
  bool check_letters = true;   // error:20 for an axis the controller lacks
};

// One thing the controller did, with its time in seconds from the start.
struct SimEvent {
  double time;
  std::string what;  // "!", "~", "reset", "spindle-stop", "hold-complete", "alarm:1", ...
};

class GrblSim {
 public:
  enum class Link { kPty, kTcp };
  GrblSim(Link link, SimOptions options);
  ~GrblSim();

  // The device path ("/dev/pts/7") or "tcp:127.0.0.1:PORT" to give filtrac-send.
  std::string port() const { return port_; }
  // Closes the link as an unplugged cable would.
  void Hangup();

  // Records, safe to read at any time.
  std::string Lines() const;  // every line taken from the buffer, in order, with newlines
  std::vector<SimEvent> Events() const;
  bool Did(const std::string& what) const;
  int overflowed() const { return overflowed_; }
  int max_buffered() const { return max_buffered_; }
  std::vector<double> position() const;
  bool spindle_on() const { return spindle_on_; }
  int hot_rapids() const { return hot_rapids_; }
  // For the performance figures: bytes received, the time the first and the last program byte
  // came, and how often the planner ran dry while lines were still to come.
  long bytes_received() const { return bytes_received_; }
  double first_byte_time() const { return first_byte_; }
  double last_byte_time() const { return last_byte_; }
  int planner_dry() const { return planner_dry_; }
  // For each newline received: when it came and the bytes received by then.
  std::vector<std::pair<double, long>> Newlines() const;

 private:
  struct Block {
    std::vector<double> target;
    double seconds;
    bool rapid;
  };
  void Run();
  void Serve(int fd);
  void Byte(char c, double now);
  void Take(const std::string& line, double now);
  void Jog(const std::string& words, double now);
  void Execute(double now, double dt);
  void Boot(bool moving);
  void Send(const std::string& text);
  std::string Report();
  void Log(double now, const std::string& what);
  double Now() const;

  SimOptions o_;
  Link link_;
  std::string port_;
  int master_ = -1;
  int listener_ = -1;
  std::atomic<bool> quit_{false};
  std::atomic<bool> hangup_{false};
  std::thread thread_;
  mutable std::mutex mutex_;

  // The controller, touched only by its thread except the records.
  std::string buffer_;  // the receive buffer
  std::string out_;     // bytes waiting to be sent
  std::vector<Block> planner_;
  double block_done_ = 0;  // seconds of the head block done
  std::string state_ = "Idle";
  double hold_until_ = 0;
  bool check_mode_ = false;
  bool g93_ = false, g91_ = false, g20_ = false;
  int motion_ = 0;
  double feed_ = 0;
  bool spindle_modal_ = false;  // M3 or M4 in effect
  bool spindle_stopped_by_override_ = false;
  double dry_since_ = -1;  // the planner ran empty during a cycle at this time
  double dwell_until_ = 0;
  bool waiting_sync_ = false;
  std::string sync_line_;
  int reports_ = 0;
  int lines_taken_ = 0;
  bool greeted_ = false;
  double opened_at_ = -1;
  std::vector<double> planned_;  // where the last planned block ends

  std::vector<double> position_;
  std::atomic<bool> spindle_on_{false};
  std::string lines_;
  std::vector<SimEvent> events_;
  std::atomic<int> overflowed_{0};
  std::atomic<int> max_buffered_{0};
  std::atomic<int> hot_rapids_{0};
  std::atomic<long> bytes_received_{0};
  double first_byte_ = -1, last_byte_ = -1;
  std::atomic<int> planner_dry_{0};
  std::vector<std::pair<double, long>> newlines_;
  double start_;
};

}  // namespace filtrac::machine::test
