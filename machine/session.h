// The GRBL 1.1 protocol as a state machine: fed the bytes the controller sends and the time,
// it gives the bytes to send and events. It knows no port: the caller moves the bytes.
//
// Connecting: the controller greets ("Grbl 1.1h ['$' for help]") when the port opens, or only
// after a soft reset (0x18, sent after 1 s of silence); no greeting in 5 s is a fault. "$I"
// then gives the receive buffer ("[OPT:V,15,255]", 128 when absent) and "?" is asked 5 times
// a second at most. A silence of 1.5 s once greeted is a lost connection.
//
// Streaming counts characters: the bytes of the lines sent and not yet answered, newlines
// included, never exceed rx - 1, so nothing overflows GRBL's buffer.
//
// The wire is hot whenever the spindle is on, so every path ends with it off:
// - pause: "!" at once, then 0x9E (spindle stop) once the report says "Hold:0";
//   resume: 0x9E again, the program's preheat, then "~";
// - stop, and error:N while running: "!", 0x9E once held, then the soft reset; the fault's
//   message names the last line done and how to resume there;
// - ALARM:N: nothing more is sent (GRBL has stopped the motion and the spindle); the fault says
//   what the alarm means and what to do;
// - a lost connection: a fault naming the last line GRBL confirmed.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/program.h"
#include "machine/report.h"

namespace filtrac::machine {

using Ms = std::int64_t;  // milliseconds of a steady clock

// Real-time bytes: taken by GRBL at once, never counted in its buffer.
constexpr char kStatusQuery = '?';
constexpr char kFeedHold = '!';
constexpr char kCycleStart = '~';
constexpr char kSoftReset = 0x18;
constexpr char kSpindleStop = static_cast<char>(0x9E);
constexpr char kJogCancel = static_cast<char>(0x85);

constexpr Ms kGreetingResetAfter = 1000;
constexpr Ms kGreetingTimeout = 5000;
constexpr Ms kStatusInterval = 200;
constexpr Ms kSilenceLimit = 1500;
constexpr Ms kHoldTimeout = 5000;

enum class EventKind {
  kReady,     // greeted and identified; text: the greeting
  kStatus,    // a status report was read: state() and towers() tell it
  kLineDone,  // GRBL answered ok to a program line
  kRefused,   // check mode: GRBL refused the line; code and text say why
  kNotice,    // a French notice: paused, wire off, resumed, a hand command refused
  kFinished,  // the job ran to its end and the machine is idle; code: lines refused (check)
  kFault,     // the job or the connection ended on a fault; text says where and what to do
};

struct Event {
  EventKind kind;
  int line = 0;  // the program file's line, from 1
  int code = 0;
  std::string text;
};

class Session {
 public:
  explicit Session(Ms now);

  // What the controller sent, and the time it came.
  void Receive(std::string_view bytes, Ms now);
  // The time passing: timeouts, status queries, the preheat wait.
  void Tick(Ms now);
  // The port closed or failed.
  void LinkLost(const std::string& reason, Ms now);

  // Runs `program` from line `from_line` (1: the whole program) once the controller is ready
  // and idle; in check mode ($C) when `check`, listing every line refused. A resume (line > 1)
  // is refused, sending nothing, unless the towers stand within 0.5 mm of where it starts.
  // Ignored while a job runs or once the link is closed.
  void Start(Program program, int from_line, bool check, Ms now);
  void Pause(Ms now);
  void Resume(Ms now);
  void Stop(Ms now);

  // A line typed by hand when no job runs: "$H", "$X", "$J=G91 G21 X1 F600", "M3 S500", "M5".
  // A move (a jog, homing, a block with an axis) is refused, with a notice, while the wire is
  // on by hand.
  void Command(const std::string& line);
  void JogCancel();
  // The link is about to close: with the wire possibly hot, holds, stops the spindle (GRBL
  // takes 0x9E only once held; the reset turns it off anyway) and resets the controller.
  void Abandon();
  // A soft reset (0x18) when no job runs, as an alarm that stops GRBL until one needs; a wire
  // heated by hand is held and turned off first.
  void Reset();

  // The towers' letters for towers() before a job gives its program's.
  void SetTowerAxes(const std::string& axes) { tower_axes_ = axes; }

  std::string TakeOutput();
  std::vector<Event> TakeEvents();

  bool ready() const { return link_ == Link::kReady; }
  bool job_running() const { return job_ != Job::kNone && job_ != Job::kOver; }
  bool paused() const { return paused_; }
  // The wire may be hot: a job runs or a hand command turned it on.
  bool wire_may_be_hot() const { return job_running() || heat_by_hand_; }
  int rx() const { return info_.rx; }
  int buffered() const { return buffered_; }
  const std::string& state() const { return state_; }
  // The towers' work positions in the tower letters' order, once a report gave them.
  std::optional<Towers> towers() const;
  // The last program line GRBL answered ok, 0 before any.
  int last_done() const { return last_done_ + 1; }
  const Program& program() const { return program_; }

 private:
  enum class Link { kGreeting, kIdentifying, kReady, kClosed };
  enum class Job {
    kNone,
    kWaiting,        // for the controller to be ready and idle
    kEnteringCheck,  // $C sent
    kStreaming,
    kDraining,      // every line answered: waiting for the machine to be idle
    kLeavingCheck,  // $C sent again: GRBL resets after it
    kStopping,
    kOver,
  };
  enum class Sent { kInfo, kCheckMode, kSetup, kLine, kManual };
  struct Pending {
    int bytes;
    Sent kind;
    int index;  // the program line's index for kLine
  };

  void Line(std::string_view line, Ms now);
  void Greeted(const std::string& line, Ms now);
  void Answered(std::optional<int> error, Ms now);
  void Alarm(int code);
  void Status(const StatusReport& report, Ms now);
  void StartWhenReady();
  void Queue(const std::string& line, Sent kind);
  void Pump();
  void WireOffAndReset(bool spindle_stop, Ms now);
  void BeginStop(const std::string& reason);
  void FinishStop();
  void Fault(const std::string& text);
  void Emit(EventKind kind, int line = 0, int code = 0, std::string text = "");
  std::string LastDoneText() const;
  std::string AxesOfController() const;

  Link link_ = Link::kGreeting;
  Job job_ = Job::kNone;
  Ms connected_at_;
  Ms last_received_;
  Ms last_query_ = 0;
  int queries_unanswered_ = 0;  // "?" sent and not yet answered by a report
  // Stopping: the reports still to come that answer queries sent before the "!"; they show
  // the machine as it was before the hold and may say "Idle" while it is about to move on.
  int reports_before_hold_ = 0;
  Ms phase_at_ = 0;  // when the current wait (identify, hold, reset, preheat) began
  bool reset_sent_ = false;
  std::string partial_;
  std::string greeting_;
  BuildInfo info_;
  std::string output_;
  std::vector<Event> events_;

  std::deque<Pending> pending_;                     // sent, not yet answered, oldest first
  std::deque<std::pair<std::string, Sent>> queue_;  // lines to send before the program's
  int buffered_ = 0;

  std::string state_;
  std::vector<double> work_;
  std::optional<std::vector<double>> offset_;
  int reports_without_offset_ = 0;
  int positions_ = 0;  // values in the last report's position
  std::string tower_axes_;

  Program program_;
  int from_index_ = 0;
  bool check_ = false;
  int next_ = 0;        // the next program line index to send
  int last_done_ = -1;  // the last line index answered ok
  int refused_ = 0;
  int idle_reports_ = 0;
  bool heat_by_hand_ = false;

  bool paused_ = false;
  bool wire_off_ = false;             // 0x9E sent during the current hold
  std::optional<Ms> cycle_start_at_;  // resuming: when "~" goes after the preheat
  bool reset_done_ = false;           // stopping: the soft reset is sent
  std::string stop_reason_;
  std::optional<Towers> stopped_at_;
  std::string alarm_during_stop_;
};

}  // namespace filtrac::machine
