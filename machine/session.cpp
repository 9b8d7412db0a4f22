/*
 * Speaks GRBL's protocol as a state machine that does no input or output itself: bytes and the
 * time come in through Receive and Tick, and bytes to send and events collect until TakeOutput and
 * TakeEvents hand them over. `link_` goes from greeting through identifying to ready, or closed;
 * `job_` from waiting through streaming and draining to over, with side paths for check mode and
 * stops. Pump sends lines while GRBL's receive buffer has room, and Answered frees that room.
 * Status moves a job along from the reported state. Tick must be called regularly, since queries
 * and time limits depend on it.
 */
#include "machine/session.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "machine/codes.h"

namespace filtrac::machine {

namespace {

std::optional<int> CodeAfter(std::string_view line, std::string_view head) {
  if (!line.starts_with(head)) return std::nullopt;
  int code = 0;
  const auto [ptr, ec] =
      std::from_chars(line.data() + head.size(), line.data() + line.size(), code);
  if (ec != std::errc()) return std::nullopt;
  return code;
}

std::string Position(const Towers& at) {
  std::string text = "(";
  for (int a = 0; a < 4; ++a) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, at[a], std::chars_format::fixed, 3).ptr;
    text += (a ? "; " : "") + std::string(buffer, end);
  }
  return text + ")";
}

// States in which motion has ended. "Hold:1" is left out because the machine is still slowing down
// in it.
bool Stopped(const std::string& state) {
  return state == "Hold:0" || state == "Idle" || state == "Alarm" || state == "Check" ||
         state.starts_with("Door:0") || state.starts_with("Door:1") || state == "Sleep";
}

}  // namespace

Session::Session(Ms now) : connected_at_(now), last_received_(now) {}

// A line may arrive over several calls, so its start waits in `partial_`. Pump runs once after the
// whole batch, when the answers in it have freed their room.
void Session::Receive(std::string_view bytes, Ms now) {
  if (link_ == Link::kClosed) return;
  last_received_ = now;
  for (char c : bytes) {
    if (c == '\n') {
      if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
      const std::string line = std::move(partial_);
      partial_.clear();
      Line(line, now);
    } else if (partial_.size() < 4096) {
      // Past 4096 bytes the rest of a line is dropped, so noise without a newline cannot fill the
      // memory.
      partial_ += c;
    }
  }
  Pump();
}

void Session::Line(std::string_view line, Ms now) {
  if (line.empty()) return;
  // A greeting is taken in any open state, since the controller can reset at any time. Before the
  // first one, other lines are dropped.
  if (line.starts_with("Grbl")) return Greeted(std::string(line), now);
  if (link_ == Link::kGreeting) return;
  if (line == "ok") return Answered(std::nullopt, now);
  if (const auto code = CodeAfter(line, "error:")) return Answered(*code, now);
  if (const auto code = CodeAfter(line, "ALARM:")) return Alarm(*code);
  if (line.front() == '<') {
    if (const auto report = ReadStatusReport(line)) Status(*report, now);
    return;
  }
  if (link_ == Link::kIdentifying) ReadBuildInfo(line, info_);
}

void Session::Greeted(const std::string& line, Ms now) {
  // A reset flushes GRBL's buffer: nothing sent before it will be answered.
  pending_.clear();
  buffered_ = 0;
  queries_unanswered_ = 0;
  reports_before_hold_ = 0;
  greeting_ = line;
  phase_at_ = now;
  if (job_ == Job::kStopping) {  // our reset, or the controller's own
    link_ = Link::kReady;
    return FinishStop();
  }
  // GRBL resets itself on leaving check mode, so this greeting ends the check. A controller that
  // does not reset is handled in Status.
  if (job_ == Job::kLeavingCheck) {
    link_ = Link::kReady;
    job_ = Job::kOver;
    return Emit(EventKind::kFinished, 0, refused_);
  }
  // A waiting job has sent no program line yet, so it survives the reset.
  if (link_ == Link::kReady && job_running() && job_ != Job::kWaiting) {
    job_ = Job::kOver;
    return Fault("le contrôleur a redémarré pendant le travail" + LastDoneText() +
                 " ; les mouvements en mémoire sont perdus");
  }
  if (link_ == Link::kReady) return;  // a reset between jobs
  link_ = Link::kIdentifying;
  queue_.clear();
  Queue("$I", Sent::kInfo);
}

// GRBL answers lines in the order received, so an answer belongs to the oldest entry of
// `pending_`, and the bytes of that entry leave the count of the receive buffer.
void Session::Answered(std::optional<int> error, Ms now) {
  if (pending_.empty()) return;  // an answer to a line sent before a reset
  const Pending done = pending_.front();
  pending_.pop_front();
  buffered_ -= done.bytes;
  const std::string why =
      error ? "erreur " + std::to_string(*error) + " : " + ErrorText(*error) : std::string();
  switch (done.kind) {
    case Sent::kInfo:
      link_ = Link::kReady;
      last_query_ = now - kStatusInterval;
      Emit(EventKind::kReady, 0, info_.rx, greeting_);
      break;
    case Sent::kCheckMode:
      // A refusal ends the job both on entering and on leaving the mode. An ok on leaving changes
      // nothing here, as the greeting or the Idle reports end the job.
      if (error) {
        job_ = Job::kOver;
        Fault("le mode vérification ($C) est refusé : " + why);
      } else if (job_ == Job::kEnteringCheck) {
        job_ = Job::kStreaming;
      }
      break;
    case Sent::kSetup:
      if (error && job_running() && job_ != Job::kStopping)
        BeginStop("la reprise est refusée par GRBL (" + why + ")");
      break;
    case Sent::kLine: {
      const int number = program_.lines[done.index].number;
      if (!error) {
        // GRBL's ok means that the line was taken, not that its move has ended; draining waits for
        // that.
        last_done_ = done.index;
        Emit(EventKind::kLineDone, number);
      } else if (check_) {
        // In check mode an error is counted and the sending goes on, so that one run lists the
        // refused lines.
        ++refused_;
        Emit(EventKind::kRefused, number, *error, ErrorText(*error));
      } else if (job_ != Job::kStopping) {
        BeginStop("ligne " + std::to_string(number) + " refusée par GRBL (" + why + ")");
      }
      break;
    }
    case Sent::kManual:
      if (error) Emit(EventKind::kNotice, 0, *error, "commande refusée : " + why);
      break;
  }
}

void Session::Alarm(int code) {
  const std::string text = "alarme " + std::to_string(code) + " : " + AlarmText(code);
  // The reset of a stop can itself raise an alarm when the machine is moving; the alarm is kept
  // for FinishStop's text and does not replace the stop.
  if (job_ == Job::kStopping) {
    alarm_during_stop_ = text;
    return;
  }
  pending_.clear();
  buffered_ = 0;
  queue_.clear();
  if (job_running()) {
    job_ = Job::kOver;
    return Fault(text + LastDoneText() + ". À faire : " + AlarmAdvice(code) + ".");
  }
  Emit(EventKind::kNotice, 0, code, text + ". À faire : " + AlarmAdvice(code) + ".");
}

void Session::Status(const StatusReport& report, Ms now) {
  state_ = report.state;
  queries_unanswered_ = std::max(0, queries_unanswered_ - 1);
  // Reports to queries sent before the feed hold may show the state before it. With 2 queries open
  // when a stop begins, the next 2 reports cannot prove the machine at rest.
  const bool before_hold = reports_before_hold_ > 0;
  if (before_hold) --reports_before_hold_;
  if (report.offset) {
    offset_ = report.offset;
  } else if (!offset_ && ++reports_without_offset_ >= 12) {
    // GRBL gives WCO within ten reports; a controller that never does has no offset.
    offset_ = std::vector<double>();
  }
  if (!report.work.empty()) {
    work_ = report.work;
  } else {
    work_ = report.machine;
    // With MPos 10 and WCO 4 the work position is 6. Until an offset is known the machine position
    // stands here, and towers() gives nothing.
    if (offset_)
      for (size_t i = 0; i < work_.size() && i < offset_->size(); ++i) work_[i] -= (*offset_)[i];
  }
  positions_ = static_cast<int>(work_.size());
  Emit(EventKind::kStatus);

  if (job_ == Job::kStopping && !reset_done_ && !before_hold && Stopped(state_)) {
    // Taken before the reset, for LocateStop to find the line to resume from.
    stopped_at_ = towers();
    // 0x9E acts only in a hold; the reset turns the spindle off in any state.
    WireOffAndReset(state_ == "Hold:0", now);
  } else if (state_ == "Hold:0" && !wire_off_ && !cycle_start_at_ &&
             (paused_ || ((job_ == Job::kStreaming || job_ == Job::kDraining) && !check_))) {
    // Held here or by the machine's own button: the wire goes off either way.
    const std::string where = "après la ligne " + std::to_string(last_done());
    // The condition above excludes a planned cycle start: while the wire preheats, the state is
    // still Hold:0 with `wire_off_` false, and the wire would be cut again.
    Emit(EventKind::kNotice, last_done(), 0,
         paused_ ? "en pause " + where + " : fil coupé"
                 : "pause demandée sur la machine " + where + " : fil coupé");
    paused_ = true;
    // This byte toggles the spindle output in a hold, so `wire_off_` must change with it, or the
    // next one would do the opposite.
    output_ += kSpindleStop;
    wire_off_ = true;
  } else if (paused_ && !cycle_start_at_ && (state_ == "Run" || state_ == "Idle") && wire_off_) {
    // Resumed at the machine: GRBL turns the spindle back on itself.
    paused_ = false;
    wire_off_ = false;
    Emit(EventKind::kNotice, last_done(), 0, "reprise demandée sur la machine");
    Pump();
  } else if (job_ == Job::kDraining || (job_ == Job::kLeavingCheck && pending_.empty())) {
    // A controller that does not reset on leaving check mode is idle again.
    idle_reports_ = state_ == "Idle" ? idle_reports_ + 1 : 0;
    // Two reports: the first may have been written just before the last move began.
    if (idle_reports_ >= 2) {
      // A report other than Idle starts the count again: Idle, Run, Idle, Idle ends at the fourth.
      job_ = Job::kOver;
      Emit(EventKind::kFinished, last_done(), refused_);
    }
  } else if (job_ == Job::kWaiting) {
    StartWhenReady();
  }
}

std::string Session::AxesOfController() const {
  if (!info_.axes.empty()) return info_.axes;
  return std::string(kAxisOrder.substr(0, std::min<size_t>(positions_, kAxisOrder.size())));
}

// Gives the work positions in the order of the four letters, not of the controller: the letter Z
// in "XYZA" reads `work_[2]`. Nothing is given while the offset, a position or a letter is
// unknown.
std::optional<Towers> Session::towers() const {
  const std::string& letters = job_ != Job::kNone ? program_.axes : tower_axes_;
  const std::string controller = AxesOfController();
  if (letters.size() != 4 || !offset_ || work_.empty()) return std::nullopt;
  Towers at{};
  for (int a = 0; a < 4; ++a) {
    const size_t i = controller.find(letters[a]);
    if (i == std::string::npos || i >= work_.size()) return std::nullopt;
    at[a] = work_[i];
  }
  return at;
}

// Called by Start and again on reports while the job waits. An early return from the checks either
// leaves the job waiting or ends it with a fault, and no line of the job is queued before they
// have passed.
void Session::StartWhenReady() {
  if (link_ != Link::kReady || state_.empty()) return;
  if (state_ == "Alarm") {
    job_ = Job::kOver;
    return Fault(
        "la machine est en alarme : refaire la prise d'origine ($H) ou "
        "déverrouiller ($X) avant d'envoyer le programme ; rien n'a été envoyé");
  }
  if (state_ != "Idle") {
    if (state_.starts_with("Hold") || state_.starts_with("Door")) {
      job_ = Job::kOver;
      return Fault("la machine n'est pas au repos (" + StateText(state_) +
                   ") ; rien n'a été envoyé");
    }
    return;  // running, jogging or homing: wait for it
  }
  const std::string controller = AxesOfController();
  if (const char axis = UnknownAxis(program_, controller)) {
    job_ = Job::kOver;
    return Fault("l'axe « " + std::string(1, axis) + " » du programme est inconnu du contrôleur " +
                 "(ses axes : " + controller + ") ; rien n'a été envoyé");
  }
  if (from_index_ > 0) {
    const auto at = towers();
    if (!at) return;  // the work offset is not known yet
    const ProgramLine& line = program_.lines[from_index_];
    if (!line.placed) {
      job_ = Job::kOver;
      return Fault("reprise refusée : la ligne " + std::to_string(line.number) +
                   " vient avant tout déplacement connu des quatre axes ; rien n'a bougé");
    }
    // The first move runs from where the machine stands, so starting from another place would cut
    // another path.
    if (!Near(*at, line.start)) {
      job_ = Job::kOver;
      return Fault("reprise refusée : la machine est en " + Position(*at) + ", la ligne " +
                   std::to_string(line.number) + " commence en " + Position(line.start) +
                   " (plus de 0,5 mm d'écart) ; rien n'a bougé");
    }
  }
  next_ = from_index_;
  if (check_) {
    // The program's lines wait for the answer to "$C": if it were refused, lines already sent
    // would move the machine.
    Queue("$C", Sent::kCheckMode);
    job_ = Job::kEnteringCheck;
    return;
  }
  if (from_index_ > 0) {
    for (const std::string& line : ResumeLines(program_, from_index_ + 1))
      Queue(line, Sent::kSetup);
  } else if (heat_by_hand_) {
    Queue("M5", Sent::kSetup);
  }
  heat_by_hand_ = false;
  job_ = Job::kStreaming;
}

void Session::Tick(Ms now) {
  if (link_ == Link::kClosed) return;
  if (link_ == Link::kGreeting) {
    // A controller that was already running may not greet on its own; one soft reset makes it do
    // so.
    if (!reset_sent_ && now - connected_at_ >= kGreetingResetAfter) {
      output_ += kSoftReset;
      reset_sent_ = true;
    }
    if (now - connected_at_ >= kGreetingTimeout) {
      link_ = Link::kClosed;
      job_ = job_ == Job::kNone ? Job::kNone : Job::kOver;
      Fault("le contrôleur ne s'est pas présenté comme GRBL en " +
            std::to_string(kGreetingTimeout / 1000) + " s, même après une remise à zéro");
    }
    return;
  }
  // Once the link is ready, status queries go out at each interval and GRBL answers them even
  // while moving, so a long silence means a broken link.
  if (now - last_received_ > kSilenceLimit) return LinkLost("le contrôleur ne répond plus", now);
  if (link_ == Link::kIdentifying && now - phase_at_ >= kGreetingTimeout) {
    link_ = Link::kClosed;
    job_ = job_ == Job::kNone ? Job::kNone : Job::kOver;
    return Fault("le contrôleur s'est présenté (" + greeting_ + ") mais ne répond pas à $I en " +
                 std::to_string(kGreetingTimeout / 1000) + " s");
  }
  if (link_ == Link::kReady && now - last_query_ >= kStatusInterval) {
    // A real-time byte: GRBL picks it out of the stream, so it takes no room in `buffered_` and
    // gets no ok.
    output_ += kStatusQuery;
    ++queries_unanswered_;
    last_query_ = now;
  }
  if (job_ == Job::kStopping && !reset_done_ && now - phase_at_ >= kHoldTimeout) {
    // Never held: reset anyway, which stops the motion and the spindle.
    WireOffAndReset(true, now);
  } else if (job_ == Job::kStopping && reset_done_ && now - phase_at_ >= kGreetingTimeout) {
    FinishStop();
  }
  if (cycle_start_at_ && now >= *cycle_start_at_) {
    output_ += kCycleStart;
    cycle_start_at_.reset();
    paused_ = false;
    wire_off_ = false;
    Emit(EventKind::kNotice, last_done(), 0, "reprise");
  }
  Pump();
}

void Session::LinkLost(const std::string& reason, Ms) {
  if (link_ == Link::kClosed) return;
  link_ = Link::kClosed;
  const bool job = job_running();
  job_ = job_ == Job::kNone ? Job::kNone : Job::kOver;
  std::string text = "liaison perdue avec le contrôleur (" + reason + ")";
  if (job) {
    text += " ; dernière ligne confirmée : " + std::to_string(last_done()) +
            ". Le contrôleur finit les lignes qu'il a reçues, le fil peut rester chaud : "
            "vérifier la machine";
  }
  Fault(text);
}

// Ignored during a job or on a closed link; before the link is ready the job waits. `from_line` 5
// gives index 4, and `last_done_` 3 counts the lines before it as done.
void Session::Start(Program program, int from_line, bool check, Ms) {
  if (job_running() || link_ == Link::kClosed) return;
  program_ = std::move(program);
  from_index_ = std::max(0, from_line - 1);
  check_ = check;
  last_done_ = from_index_ - 1;
  refused_ = 0;
  idle_reports_ = 0;
  paused_ = false;
  wire_off_ = false;
  reset_done_ = false;
  stopped_at_.reset();
  alarm_during_stop_.clear();
  if (from_index_ >= static_cast<int>(program_.lines.size())) {
    job_ = Job::kOver;
    return Fault("la ligne " + std::to_string(from_line) + " dépasse la fin du programme (" +
                 std::to_string(program_.lines.size()) + " lignes)");
  }
  job_ = Job::kWaiting;
  StartWhenReady();
  Pump();
}

// Sends just the feed hold and stops Pump from sending program lines; Status cuts the wire once a
// report says Hold:0.
void Session::Pause(Ms) {
  if ((job_ != Job::kStreaming && job_ != Job::kDraining) || paused_) return;
  output_ += kFeedHold;
  paused_ = true;
  wire_off_ = false;
}

void Session::Resume(Ms now) {
  if (!paused_ || job_ == Job::kStopping || cycle_start_at_) return;
  if (wire_off_) {
    output_ += kSpindleStop;
    wire_off_ = false;
    Emit(EventKind::kNotice, last_done(), 0, "fil rallumé : préchauffe avant la reprise");
    // The line after the last confirmed one decides. If it is hot, the cycle start waits for the
    // preheating, 2.5 s giving 2500 ms; if not, the Tick below sends it at once.
    const bool hot = last_done_ + 1 < static_cast<int>(program_.lines.size()) &&
                     program_.lines[last_done_ + 1].hot;
    cycle_start_at_ = now + (hot ? std::llround(program_.preheat * 1000) : 0);
    Tick(now);
  } else {
    output_ += kCycleStart;
    paused_ = false;
  }
}

// With a job this begins the stop that Status and Tick carry on; without one the hold and the
// reset go out at once, as there is no place to resume from.
void Session::Stop(Ms now) {
  if (job_running() && job_ != Job::kStopping) {
    phase_at_ = now;
    BeginStop("arrêt demandé");
  } else if (!job_running() && link_ == Link::kReady) {
    output_ += kFeedHold;
    output_ += kSoftReset;
    heat_by_hand_ = false;
  }
}

// Puts hold, wire off and reset in the output together without waiting for reports; the caller
// must still take the output and write it.
void Session::Abandon() {
  if (link_ != Link::kReady || !wire_may_be_hot()) return;
  output_ += kFeedHold;
  if (!wire_off_) output_ += kSpindleStop;
  output_ += kSoftReset;
}

void Session::Reset() {
  if (link_ != Link::kReady || job_running()) return;
  if (heat_by_hand_) {
    output_ += kFeedHold;
    output_ += kSpindleStop;
    heat_by_hand_ = false;
  }
  output_ += kSoftReset;
}

void Session::WireOffAndReset(bool spindle_stop, Ms now) {
  // The byte is a toggle: sent after a pause had cut the wire, it would heat the wire again.
  if (spindle_stop && !wire_off_) output_ += kSpindleStop;
  wire_off_ = true;
  output_ += kSoftReset;
  reset_done_ = true;
  phase_at_ = now;
}

void Session::BeginStop(const std::string& reason) {
  output_ += kFeedHold;
  reports_before_hold_ = queries_unanswered_;
  job_ = Job::kStopping;
  stop_reason_ = reason;
  reset_done_ = false;
  // A planned cycle start must go, or Tick would set the machine moving again during the stop.
  cycle_start_at_.reset();
  queue_.clear();
}

void Session::FinishStop() {
  job_ = Job::kOver;
  paused_ = false;
  std::string text = stop_reason_;
  if (!alarm_during_stop_.empty()) text += " (" + alarm_during_stop_ + ")";
  text += " ; fil coupé, contrôleur remis à zéro";
  if (check_) return Fault(text);
  text += LastDoneText();
  // The search starts from the last line handed out and the position at rest; without that
  // position the text gives general advice.
  const StopPlace place = stopped_at_ ? LocateStop(program_, next_ - 1, *stopped_at_) : StopPlace{};
  if (place.index >= 0) {
    const ProgramLine& line = program_.lines[place.index];
    text += ". Pour reprendre : " +
            std::string(place.at_start ? ""
                                       : "ramener la machine au départ de la ligne " +
                                             std::to_string(line.number) + " " +
                                             Position(line.start) + ", puis ") +
            "--from-line " + std::to_string(line.number);
  } else {
    text +=
        ". Pour reprendre : ramener la machine au départ de la ligne voulue, puis "
        "--from-line avec son numéro";
  }
  Fault(text);
}

std::string Session::LastDoneText() const {
  return last_done_ >= 0 ? " ; dernière ligne faite : " + std::to_string(last_done())
                         : " ; aucune ligne faite";
}

void Session::Command(const std::string& line) {
  if (link_ != Link::kReady || job_running()) return;
  // A move by hand (jog, homing, a block with an axis) never runs with the wire hot.
  std::string upper = line;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // `upper` lets "g0 x5" count as a move like "G0 X5"; lines starting with "$" do not count,
  // except jog and homing.
  const bool moves =
      upper.starts_with("$J") || upper.starts_with("$H") ||
      (!upper.starts_with("$") &&
       upper.find_first_of(kAxisOrder.data(), 0, kAxisOrder.size()) != std::string::npos);
  if (moves && heat_by_hand_)
    return Emit(EventKind::kNotice, 0, 0,
                "« " + line +
                    " » refusé : le fil est chaud ; l'éteindre (M5) avant de déplacer "
                    "la machine à la main");
  if (line.starts_with("M3") || line.starts_with("M4")) heat_by_hand_ = true;
  if (line.starts_with("M5")) heat_by_hand_ = false;
  Queue(line, Sent::kManual);
  Pump();
}

void Session::JogCancel() {
  if (link_ == Link::kReady) output_ += kJogCancel;
}

// Queued lines go before program lines and are sent even during a pause.
void Session::Queue(const std::string& line, Sent kind) {
  queue_.emplace_back(line, kind);
  Pump();
}

// Sends while the unanswered bytes fit in the receive buffer less one byte. With rx 128 the room
// is 127: at 120 bytes a block of 5 and its newline make 126 and go, and the next such block
// waits.
void Session::Pump() {
  if (link_ == Link::kClosed || link_ == Link::kGreeting) return;
  const int room = info_.rx - 1;
  while (!queue_.empty()) {
    const int bytes = static_cast<int>(queue_.front().first.size()) + 1;
    if (buffered_ + bytes > room) return;
    output_ += queue_.front().first + "\n";
    pending_.push_back({bytes, queue_.front().second, -1});
    buffered_ += bytes;
    queue_.pop_front();
  }
  if (job_ != Job::kStreaming || paused_) return;
  const int count = static_cast<int>(program_.lines.size());
  while (next_ < count) {
    const std::string_view block = program_.Block(program_.lines[next_]);
    // Nothing is sent for such a line, so no ok comes for it; the next confirmed line counts it as
    // done.
    if (block.empty()) {
      ++next_;
      continue;
    }
    const int bytes = static_cast<int>(block.size()) + 1;
    if (buffered_ + bytes > room) return;
    output_ += block;
    output_ += '\n';
    pending_.push_back({bytes, Sent::kLine, next_});
    buffered_ += bytes;
    ++next_;
  }
  if (!pending_.empty()) return;
  last_done_ = count - 1;  // lines without a block at the end are done too
  if (check_) {
    // Set before Queue, which calls Pump again; the inner call then sends "$C" and stops there.
    job_ = Job::kLeavingCheck;
    Queue("$C", Sent::kCheckMode);
  } else {
    // GRBL has taken the lines but may still be moving; Status ends the job after two Idle
    // reports.
    job_ = Job::kDraining;
    idle_reports_ = 0;
  }
}

void Session::Fault(const std::string& text) {
  Emit(EventKind::kFault, last_done(), 0, text);
}

void Session::Emit(EventKind kind, int line, int code, std::string text) {
  events_.push_back({kind, line, code, std::move(text)});
}

// Leaves `output_` empty, so that each byte is handed over once; the caller must write the bytes
// in the order taken.
std::string Session::TakeOutput() {
  return std::exchange(output_, std::string());
}

std::vector<Event> Session::TakeEvents() {
  return std::exchange(events_, {});
}

}  // namespace filtrac::machine
