/*
 * Plays a GRBL controller on a pseudo-terminal or a loopback TCP port. One thread runs the loop in
 * Run: it watches the link, reads bytes no faster than the baud rate allows, and hands them to
 * Byte, which acts on real-time characters at once and stores the rest in the receive buffer.
 * Execute then advances the moves and takes complete lines out of that buffer; Take answers them
 * and queues blocks for Execute to run. Replies wait in a queue that Run sends at the same baud
 * rate. The tests' thread reads copies of the records under the mutex, which the controller's
 * thread takes when it writes them.
 */
#include "grblsim.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace filtrac::machine::test {

namespace {

// Rapids ignore F: a 100 mm G0 takes 60 * 100 / 3000 = 2 s at a move_scale of 1.
constexpr double kRapid = 3000;  // mm/min
constexpr const char* kGreeting = "\r\nGrbl 1.1h ['$' for help]\r\n";

// Joins the values with commas at three decimals, as the status report needs them: {0.5, 2} gives
// "0.500,2.000".
std::string Numbers(const std::vector<double>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", values[i]);
    text += (i ? "," : "") + std::string(buffer);
  }
  return text;
}

// A blocking accept or read would stop the loop in Run, and with it the moves, the holds and the
// check of quit_.
void NonBlocking(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

}  // namespace

// The port can be opened as soon as this returns. position_ copies from o_, not from the
// moved-from argument, which works because o_ is declared first. The thread starts last, since it
// reads start_, planned_ and the descriptors.
GrblSim::GrblSim(Link link, SimOptions options)
    : o_(std::move(options)), link_(link), position_(o_.position) {
  start_ =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  if (link == Link::kPty) {
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, nullptr) != 0)
      throw std::runtime_error("openpty");
    // Raw mode stops the terminal from echoing the controller's replies back to it as input and
    // from translating line ends.
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);
    port_ = ttyname(slave);
    // With no one holding the slave side, the master reports POLLHUP until a client opens the
    // device; Run relies on this to see the port open and close.
    close(slave);
    NonBlocking(master_);
  } else {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port number stays 0, so the system picks a free one and getsockname reads it back;
    // several simulators can run side by side.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 1) != 0)
      throw std::runtime_error("listen");
    socklen_t size = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = "tcp:127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    NonBlocking(listener_);
  }
  // Take and Jog measure a move from the planned end, so it has to start where the machine stands.
  planned_ = position_;
  thread_ = std::thread([this] { Run(); });
}

// Joins before closing, because the thread still uses these descriptors. A TCP connection is
// closed by Run itself.
GrblSim::~GrblSim() {
  quit_ = true;
  thread_.join();
  if (master_ >= 0) close(master_);
  if (listener_ >= 0) close(listener_);
}

// Seconds since construction, on a clock that never steps back; the event times use the same
// scale.
double GrblSim::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
             .count() -
         start_;
}

// Sets a flag and returns at once. Run closes the link on its next turn and logs "hangup", so a
// test that needs the link really dead waits for that event.
void GrblSim::Hangup() {
  hangup_ = true;
}

// Takes mutex_, which is not recursive: calling this with the lock held would deadlock.
void GrblSim::Log(double now, const std::string& what) {
  std::lock_guard lock(mutex_);
  events_.push_back({now, what});
}

std::string GrblSim::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<SimEvent> GrblSim::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

// Searches the whole history, so an event from earlier in the test still counts.
bool GrblSim::Did(const std::string& what) const {
  const auto events = Events();
  return std::any_of(events.begin(), events.end(),
                     [&](const SimEvent& e) { return e.what == what; });
}

std::vector<std::pair<double, long>> GrblSim::Newlines() const {
  std::lock_guard lock(mutex_);
  return newlines_;
}

std::vector<double> GrblSim::position() const {
  std::lock_guard lock(mutex_);
  return position_;
}

void GrblSim::Run() {
  int fd = link_ == Link::kPty ? master_ : -1;
  bool open = false;
  // Ten bits a byte: at 115200 baud a byte takes about 87 µs, and 128 bytes about 11 ms.
  const double byte_time = 10.0 / o_.baud;
  // rx_clock and tx_clock mark how much link time has been spent in each direction; last is the
  // time up to which the controller has been run.
  double rx_clock = Now(), tx_clock = Now(), last = Now();
  while (!quit_) {
    const double now = Now();
    if (hangup_ && fd >= 0) {
      close(fd);
      // Forgetting the descriptor keeps the destructor from closing it a second time.
      if (fd == master_) master_ = -1;
      fd = -1;
      open = false;
      Log(now, "hangup");
    }
    // One client at a time; after it leaves, another may connect, but not after a hangup.
    if (link_ == Link::kTcp && fd < 0 && !hangup_) {
      const int accepted = accept(listener_, nullptr, nullptr);
      if (accepted >= 0) {
        fd = accepted;
        NonBlocking(fd);
        open = true;
        opened_at_ = now;
        rx_clock = tx_clock = now;
      }
    } else if (link_ == Link::kPty && fd >= 0) {
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, 0);
      const bool slave_open = !(p.revents & POLLHUP);
      if (slave_open && !open) {
        open = true;
        opened_at_ = now;
        rx_clock = tx_clock = now;
      } else if (!slave_open && open) {
        open = false;
        Log(now, "closed");
      }
    }
    if (open && fd >= 0) {
      // Greets 50 ms after the port opens, once per opening, since opened_at_ is then cleared.
      if (opened_at_ >= 0 && now - opened_at_ > 0.05) {
        if (!o_.greets)
          Send("start\r\necho: busy\r\n");
        else if (o_.greet_at_open)
          Send(kGreeting);
        opened_at_ = -1;
      }
      // The bytes the link could have carried since rx_clock: 1 ms at 115200 baud allows 11.
      const long budget = static_cast<long>((now - rx_clock) / byte_time);
      if (budget > 0) {
        char bytes[512];
        const ssize_t got = read(fd, bytes, std::min<long>(budget, sizeof bytes));
        // Zero bytes on TCP means the client closed. The skipped Execute loses no time, because
        // last is unchanged and the next turn covers the gap.
        if (got == 0 && link_ == Link::kTcp) {
          open = false;
          close(fd);
          fd = -1;
          Log(now, "closed");
          continue;
        }
        const long n = std::max<ssize_t>(got, 0);
        // The controller runs up to each byte's arrival first, so that a late wake-up of this
        // thread changes nothing of what it does.
        for (long i = 0; i < n; ++i) {
          // The arrival time of byte i on the link, never earlier than the time already run, so
          // that dt cannot be negative.
          const double at = std::max(last, rx_clock + (i + 1) * byte_time);
          Execute(at, at - last);
          last = at;
          Byte(bytes[i], at);
        }
        // When fewer bytes came than allowed, the idle time is dropped; saved up, it would let a
        // later burst through faster than the baud rate. Otherwise the fraction of a byte carries
        // over.
        rx_clock = n < budget ? now : rx_clock + n * byte_time;
      }
    }
    Execute(now, now - last);
    last = now;
    if (open && fd >= 0) {
      // As for reception, a silent link earns no credit, so a reply starts at the baud rate.
      if (out_.empty()) {
        tx_clock = now;
      } else {
        const long budget = static_cast<long>((now - tx_clock) / byte_time);
        const long n = std::min<long>(budget, static_cast<long>(out_.size()));
        if (n > 0) {
          // A closed connection must not end the test process with SIGPIPE.
          const ssize_t sent = link_ == Link::kTcp ? send(fd, out_.data(), n, MSG_NOSIGNAL)
                                                   : write(fd, out_.data(), n);
          if (sent > 0) {
            out_.erase(0, sent);
            tx_clock += sent * byte_time;
          }
        }
      }
    } else {
      // Replies made while no one is connected are lost, not kept for the next client.
      out_.clear();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (fd >= 0 && fd != master_) close(fd);
}

// Only queues the text; Run sends it at the baud rate, so a reply can reach the client well after
// the action it answers.
void GrblSim::Send(const std::string& text) {
  out_ += text;
}

// Bf gives the free planner blocks and free buffer bytes: with 15 blocks and rx 128, two moves
// queued and 28 bytes waiting give "Bf:13,99". The work offset comes with the first report after a
// boot and every tenth from there.
std::string GrblSim::Report() {
  std::vector<double> at;
  {
    std::lock_guard lock(mutex_);
    at = position_;
  }
  std::string text = "<" + state_ + "|MPos:" + Numbers(at) + "|Bf:" +
                     std::to_string(o_.planner_blocks - static_cast<int>(planner_.size())) + "," +
                     std::to_string(o_.rx - 1 - static_cast<int>(buffer_.size())) +
                     "|FS:" + std::to_string(static_cast<int>(feed_)) + ",0";
  if (reports_++ % 10 == 0) text += "|WCO:" + Numbers(o_.offset);
  return text + ">\r\n";
}

// Real-time bytes act on arrival without entering buffer_, so they work even when it is full or a
// line is waiting. `now` is the byte's arrival time on the link.
void GrblSim::Byte(char c, double now) {
  ++bytes_received_;
  const unsigned char u = static_cast<unsigned char>(c);
  if (c == '?') return Send(Report());
  if (c == '!') {
    Log(now, "!");
    // A running cycle goes to Hold:1 until Execute sees hold_seconds pass; an idle machine has
    // nothing to slow down, so its hold is complete at once.
    if (state_ == "Run") {
      state_ = "Hold:1";
      hold_until_ = now + o_.hold_seconds;
    } else if (state_ == "Idle") {
      state_ = "Hold:0";
      Log(now, "hold-complete");
    }
    return;
  }
  if (c == '~') {
    Log(now, "~");
    // A resume during Hold:1 is logged but changes nothing. From Hold:0, block_done_ is intact, so
    // the head block goes on from where it stopped.
    if (state_ == "Hold:0") {
      if (spindle_stopped_by_override_) {
        spindle_stopped_by_override_ = false;
        spindle_on_ = spindle_modal_;
        Log(now, "spindle-restored");
      }
      state_ = planner_.empty() ? "Idle" : "Run";
    }
    return;
  }
  if (c == 0x18) {
    Log(now, "reset");
    // Boot raises ALARM:3 when told that the reset came during motion, a deceleration included.
    return Boot(state_ == "Run" || state_ == "Hold:1" || state_ == "Jog");
  }
  if (u == 0x9E) {
    // The spindle stop toggles, and acts only in a completed hold. The M3 state in spindle_modal_
    // is kept, so a second 0x9E or a resume can bring the wire back.
    if (state_ != "Hold:0") return Log(now, "spindle-stop-ignored");
    spindle_stopped_by_override_ = !spindle_stopped_by_override_;
    spindle_on_ = spindle_modal_ && !spindle_stopped_by_override_;
    return Log(now, spindle_stopped_by_override_ ? "spindle-stop" : "spindle-start");
  }
  if (u == 0x85) {
    Log(now, "jog-cancel");
    if (state_ == "Jog") {
      planner_.clear();
      block_done_ = 0;
      state_ = "Idle";
      std::lock_guard lock(mutex_);
      // The cancelled targets are never reached, so the next move has to be measured from where
      // the jog stopped.
      planned_ = position_;
    }
    return;
  }
  if (u >= 0x80) return;
  if (first_byte_ < 0) first_byte_ = now;
  last_byte_ = now;
  if (c == '\n') {
    std::lock_guard lock(mutex_);
    // The count includes the real-time bytes and this newline.
    newlines_.emplace_back(now, bytes_received_.load());
  }
  // With rx 128, 127 bytes fit; the next is counted and lost. A lost newline would join two lines
  // into one.
  if (static_cast<int>(buffer_.size()) < o_.rx - 1) {
    buffer_ += c;
    max_buffered_ = std::max<int>(max_buffered_, static_cast<int>(buffer_.size()));
  } else {
    ++overflowed_;
  }
}

// Drops the queued work, the modes and the spindle, but keeps the position and the test records.
// An alarm outlives the reset, which is why state_ is read before it is replaced.
void GrblSim::Boot(bool moving) {
  buffer_.clear();
  planner_.clear();
  block_done_ = 0;
  sync_line_.clear();
  dwell_until_ = 0;
  spindle_modal_ = false;
  spindle_on_ = false;
  spindle_stopped_by_override_ = false;
  check_mode_ = false;
  g93_ = g91_ = g20_ = false;
  motion_ = 0;
  feed_ = 0;
  reports_ = 0;
  {
    std::lock_guard lock(mutex_);
    planned_ = position_;
  }
  const bool alarm = moving || state_ == "Alarm";
  if (moving) Send("ALARM:3\r\n");
  state_ = alarm ? "Alarm" : "Idle";
  if (!o_.greets) return;
  Send(kGreeting);
  if (alarm) Send("[MSG:'$H'|'$X' to unlock]\r\n");
}

// Runs the controller through the dt seconds that end at `now`. The order matters: the moves come
// first, because a waiting line may need the planner empty and a new move may need a free block.
void GrblSim::Execute(double now, double dt) {
  if (state_ == "Hold:1" && now >= hold_until_) {
    state_ = "Hold:0";
    Log(now, "hold-complete");
  }
  // The planner: the head block runs while in a cycle.
  if (state_ == "Idle" && !planner_.empty() && !check_mode_) state_ = "Run";
  if (state_ == "Run" || state_ == "Jog") {
    // Time left after a block goes to the next: with 0.3 s to run and 0.2 s left in the head, the
    // next block gets 0.1 s.
    double left = dt;
    while (left > 0 && !planner_.empty()) {
      Block& head = planner_.front();
      const double step = std::min(left, head.seconds - block_done_);
      {
        std::lock_guard lock(mutex_);
        const double remaining = head.seconds - block_done_;
        // The share of the remaining distance, which gives a steady speed: a 2 s block with 0.5 s
        // done and a 0.5 s step covers a third of what is left. A block of no duration lands at
        // once.
        const double t = remaining > 0 ? step / remaining : 1;
        for (size_t a = 0; a < position_.size(); ++a)
          position_[a] += (head.target[a] - position_[a]) * t;
      }
      block_done_ += step;
      left -= step;
      if (block_done_ >= head.seconds - 1e-12) {
        {
          std::lock_guard lock(mutex_);
          // Lands exactly on the target, so rounding from many small steps does not build up.
          position_ = head.target;
        }
        planner_.erase(planner_.begin());
        block_done_ = 0;
      }
    }
    if (planner_.empty()) {
      state_ = "Idle";
      // Take counts a dry planner if the next move finds the machine still idle.
      dry_since_ = now;
    }
  }
  if (state_.starts_with("Hold") || state_ == "Alarm") return;
  // A line that waits for the planner to empty (M3, M5, G4, M2), then for its dwell.
  if (!sync_line_.empty()) {
    if (!planner_.empty()) return;
    // Zero means the line has not begun, so its effects happen once. "G4 P5" then waits 5 s from
    // the moment the planner emptied; a line without a dwell goes through at once.
    if (dwell_until_ == 0) {
      const std::string line = sync_line_;
      const size_t p = line.find('P');
      dwell_until_ =
          now +
          (line.starts_with("G4") && p != std::string::npos ? std::atof(line.c_str() + p + 1) : 0);
      if (line.find("M3") != std::string::npos || line.find("M4") != std::string::npos) {
        spindle_modal_ = true;
        Log(now, "spindle-on");
      }
      if (line.find("M5") != std::string::npos || line.find("M2") != std::string::npos) {
        spindle_modal_ = false;
        Log(now, "spindle-off");
      }
      spindle_on_ = spindle_modal_ && !spindle_stopped_by_override_;
    }
    if (now < dwell_until_) return;
    if (sync_line_.find("M2") != std::string::npos) Send("[MSG:Pgm End]\r\n");
    sync_line_.clear();
    dwell_until_ = 0;
    dry_since_ = -1;  // the line waited for the planner to empty: not a dry planner
    // The answer comes after the wait, so a sender sees how long the line held the controller.
    Send("ok\r\n");
  }
  // The next complete line, unless it is a move and the planner is full.
  while (sync_line_.empty() && state_ != "Alarm") {
    const size_t end = buffer_.find('\n');
    if (end == std::string::npos) return;
    std::string line = buffer_.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool move = line.find('X') != std::string::npos || line.find('Y') != std::string::npos ||
                      line.find('Z') != std::string::npos || line.find('A') != std::string::npos ||
                      line.find('U') != std::string::npos || line.find('V') != std::string::npos;
    // With 15 blocks, a sixteenth move stays in the buffer, taking up room and unanswered, until
    // the head block ends. Check mode queues nothing, so nothing has to wait.
    if (move && !check_mode_ && static_cast<int>(planner_.size()) >= o_.planner_blocks) return;
    buffer_.erase(0, end + 1);
    Take(line, now);
  }
}

// Records the line, then gives it one answer, ok or error. Two cases differ: a line that sets off
// the chosen alarm gets ALARM instead, and one that must wait for the planner is answered later by
// Execute.
void GrblSim::Take(const std::string& line, double now) {
  {
    std::lock_guard lock(mutex_);
    lines_ += line + "\n";
  }
  ++lines_taken_;
  if (o_.alarm_after_lines > 0 && lines_taken_ == o_.alarm_after_lines) {
    state_ = "Alarm";
    planner_.clear();
    buffer_.clear();
    spindle_modal_ = false;
    spindle_on_ = false;
    Log(now, "alarm:" + std::to_string(o_.alarm_code));
    Send("ALARM:" + std::to_string(o_.alarm_code) + "\r\n[MSG:Reset to continue]\r\n");
    return;
  }
  // A sender counts one answer per line, so an empty line needs its ok too.
  if (line.empty()) return Send("ok\r\n");
  if (line.starts_with("$J=")) return Jog(line.substr(3), now);
  if (line[0] == '$') {
    if (line == "$I")
      return Send("[VER:1.1h.20190825:]\r\n[OPT:V," + std::to_string(o_.planner_blocks) +
                  (o_.report_rx ? "," + std::to_string(o_.rx) : "") + "]\r\nok\r\n");
    if (line == "$X") {
      state_ = "Idle";
      return Send("[MSG:Caution: Unlocked]\r\nok\r\n");
    }
    if (state_ == "Alarm") return Send("error:9\r\n");
    if (line == "$C") {
      check_mode_ = !check_mode_;
      Log(now, check_mode_ ? "check-on" : "check-off");
      if (check_mode_) {
        state_ = "Check";
        return Send("[MSG:Enabled]\r\nok\r\n");
      }
      Send("[MSG:Disabled]\r\nok\r\n");
      // Leaving check mode resets the controller, so a greeting follows the ok.
      return Boot(false);
    }
    return Send("ok\r\n");
  }
  if (state_ == "Alarm") return Send("error:9\r\n");
  // The text has to match the whole line; a refused line changes no mode and moves nothing.
  if (const auto error = o_.errors.find(line); error != o_.errors.end())
    return Send("error:" + std::to_string(error->second) + "\r\n");
  // The newline counts: 79 characters pass, 80 are refused.
  if (line.size() + 1 > 80) return Send("error:11\r\n");

  // The words: G, M, F, S, P and the axes.
  std::vector<double> target;
  {
    std::lock_guard lock(mutex_);
    // Starts from the end of the last planned move, so an axis the line does not name stays put
    // and a G91 distance adds to that end, not to where the machine is now.
    target = planned_;
  }
  bool has_axis = false, has_feed = false, sync = false;
  for (size_t i = 0; i < line.size();) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(line[i])));
    if (letter == ' ') {
      ++i;
      continue;
    }
    char* end = nullptr;
    const double value = std::strtod(line.c_str() + i + 1, &end);
    if (end == line.c_str() + i + 1) return Send("error:2\r\n");
    i = end - line.c_str();
    if (letter == 'G') {
      if (value == 0 || value == 1) motion_ = static_cast<int>(value);
      if (value == 93 || value == 94) g93_ = value == 93;
      if (value == 90 || value == 91) g91_ = value == 91;
      if (value == 20 || value == 21) g20_ = value == 20;
      if (value == 4) sync = true;
    } else if (letter == 'M') {
      if (value == 3 || value == 4 || value == 5 || value == 2 || value == 30) sync = true;
    } else if (letter == 'F') {
      feed_ = value;
      has_feed = true;
    } else if (letter == 'S' || letter == 'P') {
    } else if (const size_t axis = o_.axes.find(letter); axis != std::string::npos) {
      has_axis = true;
      const double v = value * (g20_ ? 25.4 : 1);
      // Program coordinates plus the work offset give the machine position: with an offset of 0.5,
      // an absolute X10 goes to 10.5.
      target[axis] = g91_ ? target[axis] + v : v + o_.offset[axis];
    } else if (o_.check_letters) {
      return Send("error:20\r\n");
    }
  }
  // The words have been checked by now; nothing is queued and planned_ stays as it was.
  if (check_mode_) return Send("ok\r\n");
  if (sync) {
    // No ok yet: Execute takes no further line until this one is done.
    sync_line_ = line;
    return;
  }
  if (!has_axis) return Send("ok\r\n");
  // Under G93 a cutting move needs its own F; otherwise an F from an earlier line will do.
  if (motion_ == 1 && (g93_ ? !has_feed : feed_ <= 0)) return Send("error:22\r\n");
  const std::vector<double> from = planned_;
  double length = 0;
  for (size_t a = 0; a < target.size(); ++a) length += std::pow(target[a] - from[a], 2);
  length = std::sqrt(length);
  // Under G93, F120 means 60 / 120 = 0.5 s whatever the length; under G94, 30 mm at F600 takes 3
  // s.
  const double seconds = o_.move_scale * (motion_ == 0 ? 60 * length / kRapid
                                          : g93_       ? 60 / feed_
                                                       : 60 * length / feed_);
  // Judged when the line is taken, not when its block runs.
  if (motion_ == 0 && spindle_on_) ++hot_rapids_;
  // The first two lines are left out of the count of dry planners.
  if (dry_since_ >= 0 && state_ == "Idle" && lines_taken_ > 2) ++planner_dry_;
  dry_since_ = -1;
  planner_.push_back({target, seconds, motion_ == 0});
  {
    std::lock_guard lock(mutex_);
    planned_ = target;
  }
  Send("ok\r\n");
}

// "$J=G91 G21 X1 F600": a move of its own modes, cancelled by 0x85, taken only idle or jogging.
void GrblSim::Jog(const std::string& words, double now) {
  if (state_ != "Idle" && state_ != "Jog") return Send("error:8\r\n");
  std::vector<double> target;
  {
    std::lock_guard lock(mutex_);
    target = planned_;
  }
  // The jog's mode and feed stay local, so the program's G90 or G91 and its F survive it.
  bool relative = false;
  double feed = 0;
  for (size_t i = 0; i < words.size();) {
    const char letter = words[i];
    if (letter == ' ') {
      ++i;
      continue;
    }
    char* end = nullptr;
    const double value = std::strtod(words.c_str() + i + 1, &end);
    if (end == words.c_str() + i + 1) return Send("error:2\r\n");
    i = end - words.c_str();
    if (letter == 'G' && value == 91) relative = true;
    if (letter == 'F') feed = value;
    if (const size_t axis = o_.axes.find(letter); axis != std::string::npos)
      target[axis] = relative ? target[axis] + value : value + o_.offset[axis];
  }
  if (feed <= 0) return Send("error:22\r\n");
  double length = 0;
  for (size_t a = 0; a < target.size(); ++a) length += std::pow(target[a] - planned_[a], 2);
  Log(now, spindle_on_ ? "hot-jog" : "jog");
  // "G91 X1 F600" takes 60 * 1 / 600 = 0.1 s at a move_scale of 1.
  planner_.push_back({target, o_.move_scale * 60 * std::sqrt(length) / feed, false});
  state_ = "Jog";
  {
    std::lock_guard lock(mutex_);
    planned_ = target;
  }
  Send("ok\r\n");
}

}  // namespace filtrac::machine::test
