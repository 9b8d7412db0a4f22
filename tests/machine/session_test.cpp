// The protocol as tables: what the controller sends and when, what the session sends back, and
// the events it gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <numeric>

#include "machine/session.h"

namespace filtrac::machine {
namespace {

// The greeting opens with an empty line, as GRBL prints it after a reset, so the session has to
// find it behind one. The idle report below carries four positions and a zero work offset, which
// gives a session four axes and makes machine and work positions equal in the tests that use it.
constexpr const char* kGreeting = "\r\nGrbl 1.1h ['$' for help]\r\n";
constexpr const char* kIdle =
    "<Idle|MPos:0.000,0.000,0.000,0.000|FS:0,0|WCO:0.000,0.000,0.000,0.000>\r\n";

// There is no WCO field here, so a session that reads this report must rely on an offset received
// earlier, such as the one in kIdle.
std::string Report(const std::string& state, const std::string& position = "0,0,0,0") {
  return "<" + state + "|MPos:" + position + "|FS:0,0>\r\n";
}

// 3 lines of set-up, the heat, the preheat, then `cuts` cutting lines of 2 mm, 40 bytes each.
std::string Cut(int cuts) {
  std::string text = "G21 G90\nG94\nG0 X0 Y0 Z0 A0\nM3 S1000\nG4 P2\n";
  for (int i = 1; i <= cuts; ++i) {
    char line[64];
    // The three-digit padding keeps these lines at 40 bytes up to X998, or 499 cuts; beyond that
    // the byte counts in the tests would no longer hold.
    std::snprintf(line, sizeof line, "G1 X%03d.000 Y0.000 Z%03d.000 A0.000 F600\n", 2 * i, 2 * i);
    text += line;
  }
  return text + "M5\nM2\n";
}

// A session and its clock; outputs leave out the status queries unless asked.
class Link {
 public:
  Session s{0};
  Ms now = 0;
  std::vector<Event> events;

  // One turn of the loop at time t: input first, then the clock, then whatever both produced. An
  // empty `in` skips Receive, so the session sees silence and not an empty message. Time moves
  // only as the test says, so nothing here waits.
  std::string At(Ms t, const std::string& in = "", bool queries = false) {
    now = t;
    if (!in.empty()) s.Receive(in, now);
    s.Tick(now);
    const auto more = s.TakeEvents();
    events.insert(events.end(), more.begin(), more.end());
    std::string out = s.TakeOutput();
    // Status queries are single bytes that may fall between lines at moments the tests don't care
    // about; taking them out lets the remaining output be compared exactly.
    if (!queries) out.erase(std::remove(out.begin(), out.end(), '?'), out.end());
    return out;
  }
  // Greeted, identified and idle at 200 ms.
  void Connect(const std::string& opt = "[OPT:V,15,128]") {
    EXPECT_EQ(At(100, kGreeting), "$I\n");
    At(110, "[VER:1.1h.20190825:]\r\n" + opt + "\r\nok\r\n");
    At(200, kIdle);
  }
  // The pointers lead into `events`, which the next call of At may reallocate; use them before
  // that call.
  std::vector<const Event*> Of(EventKind kind) const {
    std::vector<const Event*> found;
    for (const Event& e : events)
      if (e.kind == kind) found.push_back(&e);
    return found;
  }
  // Gives the text of the latest fault, or an empty string when there was none, so a missing fault
  // shows up as a failed Contains and not as a crash.
  std::string FaultText() const {
    const auto faults = Of(EventKind::kFault);
    return faults.empty() ? "" : faults.back()->text;
  }
  // Answers ok until the job has sent every line, as GRBL would one at a time.
  void AnswerAll(Ms& t) {
    for (int i = 0; i < 1000 && s.job_running() && s.buffered() > 0; ++i) At(t += 5, "ok\r\n");
  }
};

// Returns an empty string when the part is found. Comparing the result with "" makes a failed test
// print both the part sought and the text searched.
std::string Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos ? "" : "'" + part + "' missing from: " + text;
}

// A controller may greet when the port opens, or only once a soft reset (0x18) wakes it. The table
// puts the reset after 300 ms and before the greeting of 1005 ms. Other chatter does not count as
// a greeting, and a silent controller gets one reset and then a fault.
TEST(SessionTest, BothGreetingsWithinFiveSeconds) {
  const struct {
    const char* name;
    std::vector<std::pair<Ms, std::string>> in;  // what the controller sends, and when
    std::string out;                             // what the session sends by 5 s
    bool ready;
  } cases[] = {
      {"at once", {{300, kGreeting}}, "$I\n", true},
      {"after a soft reset", {{1500, kGreeting}}, "\x18$I\n", true},
      {"both, crossing the reset", {{1005, kGreeting}, {1030, kGreeting}}, "\x18$I\n$I\n", true},
      {"never", {{200, "start\r\necho: busy\r\n"}}, "\x18", false},
  };
  for (const auto& c : cases) {
    Link link;
    std::string out;
    size_t next = 0;
    for (Ms t = 0; t <= 5000; t += 10) {
      std::string in;
      // Input is handed over on the first 10 ms step at or after its time, so the greeting of 1005
      // ms arrives at 1010.
      if (next < c.in.size() && c.in[next].first <= t) in = c.in[next++].second;
      out += link.At(t, in);
      if (out.ends_with("$I\n") && next == c.in.size()) {
        out += link.At(t + 5, "[VER:1.1h.20190825:]\r\n[OPT:V,15,128]\r\nok\r\n");
        break;
      }
    }
    EXPECT_EQ(out, c.out) << c.name;
    EXPECT_EQ(link.s.ready(), c.ready) << c.name;
    // Two greetings still give a single ready event.
    EXPECT_EQ(link.Of(EventKind::kReady).size(), c.ready ? 1u : 0u) << c.name;
    if (!c.ready) {
      EXPECT_EQ(Contains(link.FaultText(), "ne s'est pas présenté comme GRBL"), "");
    }
  }
}

TEST(SessionTest, AGreetingWithNoAnswerToItsQuestionIsAFault) {
  Link link;
  EXPECT_EQ(link.At(100, kGreeting), "$I\n");
  // The chatter goes on without a pause: the limit runs from the question sent at 100 ms, and
  // unrelated messages must not extend it. It expires at 5100, 5 s later.
  for (Ms t = 200; t < 5100; t += 100) link.At(t, "[MSG:bavard]\r\n");
  EXPECT_TRUE(link.FaultText().empty());
  link.At(5100, "[MSG:bavard]\r\n");
  EXPECT_EQ(Contains(link.FaultText(), "ne répond pas à $I en 5 s"), "");
  EXPECT_FALSE(link.s.ready());
}

// The size is the third field of the OPT line, whatever the letters in the first one. Without that
// field, or without the line, the session falls back on 128 bytes.
TEST(SessionTest, TheReceiveBufferComesFromOpt) {
  const struct {
    std::string opt;
    int rx;
  } cases[] = {
      {"[OPT:V,15,128]", 128}, {"[OPT:VL,16,255]", 255}, {"[OPT:VNMHL,35,1024]", 1024},
      {"[OPT:V,15]", 128},     {"[OPT:]", 128},          {"", 128},
  };
  for (const auto& c : cases) {
    Link link;
    link.Connect(c.opt);
    EXPECT_EQ(link.s.rx(), c.rx) << c.opt;
  }
}

// Plays GRBL's side of the stream: a queue holds the length of each line sent and drops the oldest
// at each answer. The session's own count must agree with the queue at each turn.
TEST(SessionTest, StreamsByCountingCharacters) {
  for (const int rx : {128, 255}) {
    Link link;
    link.Connect("[OPT:V,15," + std::to_string(rx) + "]");
    const Program program = ReadProgram(Cut(60));
    link.s.Start(program, 1, false, 200);
    std::string sent = link.At(210);
    // What GRBL holds: the lengths of the lines sent and not answered.
    std::deque<int> held;
    const auto hold = [&](const std::string& out) {
      // Lengths include the newline, since it takes up a byte of the receive buffer too.
      for (size_t from = 0, end; (end = out.find('\n', from)) != std::string::npos; from = end + 1)
        held.push_back(static_cast<int>(end - from + 1));
    };
    hold(sent);
    Ms t = 210;
    int answers = 0;
    while (link.s.job_running() && t < 20000) {
      const int in_buffer = std::accumulate(held.begin(), held.end(), 0);
      // One byte of the buffer stays free: at most 127 bytes are under way for a size of 128.
      ASSERT_LE(in_buffer, rx - 1);
      ASSERT_EQ(in_buffer, link.s.buffered());
      // With each line answered, the job still runs until a report shows the machine at rest,
      // because an ok says that a line was accepted, not that its motion is over. Without this
      // report the loop would run on to its 20 s limit.
      if (held.empty()) {
        link.At(t += 200, kIdle);
        continue;
      }
      held.pop_front();
      ++answers;
      // Two answers at once every third time.
      std::string in = "ok\r\n";
      // Answers can arrive together in one read; the session must free both lines before it works
      // out the room left.
      if (answers % 3 == 0 && !held.empty()) {
        held.pop_front();
        in += "ok\r\n";
      }
      const std::string out = link.At(t += 3, in);
      hold(out);
      sent += out;
    }
    std::string blocks;
    for (const ProgramLine& line : program.lines) blocks += std::string(program.Block(line)) + "\n";
    // The concatenation proves that the lines went out in order, none lost or sent twice.
    EXPECT_EQ(sent, blocks) << rx;
    ASSERT_EQ(link.Of(EventKind::kFinished).size(), 1u) << rx;
    EXPECT_EQ(link.Of(EventKind::kLineDone).size(), program.lines.size());
    EXPECT_EQ(link.Of(EventKind::kLineDone).back()->line, 67);
  }
}

TEST(SessionTest, FillsTheBufferAsFarAsTheNextLineFits) {
  Link link;
  link.Connect();
  link.s.Start(ReadProgram(Cut(10)), 1, false, 200);
  const std::string out = link.At(210);
  // 8 + 4 + 15 + 9 + 6 bytes of set-up, then 40-byte lines: two fit in 127, a third does not.
  EXPECT_EQ(out,
            "G21 G90\nG94\nG0 X0 Y0 Z0 A0\nM3 S1000\nG4 P2\nG1 X002.000 Y0.000 Z002.000 A0.000 "
            "F600\nG1 X004.000 Y0.000 Z004.000 A0.000 F600\n");
  // 42 bytes of set-up and two cuts of 40 make 122; a third cut would make 162.
  EXPECT_EQ(link.s.buffered(), 122);
  EXPECT_EQ(link.At(220, "ok\r\n"), "");  // 8 bytes free: not enough
  // The first ok left 122 - 8 = 114 bytes. These three free 4 + 15 + 9 = 28 more, leaving 86, so
  // one cut fits (126) and a second does not (166).
  EXPECT_EQ(link.At(230, "ok\r\nok\r\nok\r\n"), "G1 X006.000 Y0.000 Z006.000 A0.000 F600\n");
}

TEST(SessionTest, AsksTheStatusAtMostFiveTimesASecond) {
  Link link;
  link.Connect();
  int queries = 0;
  for (Ms t = 200; t < 3200; t += 7) {
    // Reports come back only at multiples of 100 that a 7 ms step hits (200, 900, 1600 and so on),
    // so the queries must keep their pace without waiting for an answer.
    const std::string out = link.At(t, t % 100 == 0 ? kIdle : "", true);
    queries += static_cast<int>(std::count(out.begin(), out.end(), '?'));
  }
  // Steps of 7 ms stretch an interval of 200 ms to 203, and 3000 / 203 is a little under 15, hence
  // 14 or 15 queries.
  EXPECT_LE(queries, 15);
  EXPECT_GE(queries, 14);
}

// The byte 0x9E toggles the spindle output, here the wire, and GRBL obeys it only during a hold.
// That is why the session waits for Hold:0 before sending it, and why sending it twice in one
// pause would heat the wire again.
TEST(SessionTest, PauseCutsTheWireOnceHeldAndResumeHeatsItBeforeMoving) {
  Link link;
  link.Connect();
  link.s.Start(ReadProgram(Cut(10)), 1, false, 200);
  link.At(210);
  Ms t = 210;
  for (int i = 0; i < 6; ++i) link.At(t += 5, "ok\r\n");  // up to the first cut
  link.s.Pause(t);
  EXPECT_EQ(link.At(t), "!");
  EXPECT_EQ(link.At(t += 5, "ok\r\n"), "");           // nothing more is sent during the pause
  EXPECT_EQ(link.At(t += 50, Report("Hold:1")), "");  // still slowing down: the wire stays on
  EXPECT_EQ(link.At(t += 50, Report("Hold:0")), "\x9E");
  EXPECT_EQ(link.At(t += 200, Report("Hold:0")), "");  // once only
  EXPECT_EQ(Contains(link.Of(EventKind::kNotice).back()->text, "fil coupé"), "");
  link.s.Resume(t);
  EXPECT_EQ(link.At(t), "\x9E");  // the wire on again, the machine still held
  // The wait equals the dwell of G4 P2 in the program and runs from the moment the wire is
  // switched on: still silent after 1990 ms, moving at 2000.
  EXPECT_EQ(link.At(t += 1000, Report("Hold:0")), "");
  EXPECT_EQ(link.At(t += 990, Report("Hold:0")), "");
  // Only the first byte is compared, since the room freed during the pause lets program lines
  // follow the "~".
  EXPECT_EQ(link.At(t += 10, Report("Hold:0")).substr(0, 1), "~");  // after the 2 s preheat
  EXPECT_FALSE(link.s.paused());
}

// Here the session sends no "!" itself: it learns of the hold from the reports and must treat it
// as a pause of its own.
TEST(SessionTest, AHoldAtTheMachineCutsTheWireToo) {
  Link link;
  link.Connect();
  link.s.Start(ReadProgram(Cut(10)), 1, false, 200);
  link.At(210);
  Ms t = 210;
  for (int i = 0; i < 6; ++i) link.At(t += 5, "ok\r\n");
  EXPECT_EQ(link.At(t += 50, Report("Hold:1")), "");
  EXPECT_EQ(link.At(t += 50, Report("Hold:0")), "\x9E");
  EXPECT_TRUE(link.s.paused());
  EXPECT_EQ(Contains(link.Of(EventKind::kNotice).back()->text,
                     "pause demandée sur la machine après la ligne 6 : fil coupé"),
            "");
  EXPECT_EQ(link.At(t += 5, "ok\r\n"), "");  // nothing more while held
  // Cycle start pressed at the machine: GRBL heats the wire again itself.
  EXPECT_EQ(link.At(t += 200, Report("Run")), "G1 X010.000 Y0.000 Z010.000 A0.000 F600\n");
  EXPECT_FALSE(link.s.paused());
}

TEST(SessionTest, StopsAndErrorsHoldCutTheWireResetAndSayHowToResume) {
  const struct {
    const char* name;
    bool by_user;    // Stop(), or error:22 on the next answer
    std::string at;  // where the towers stand once held
    std::string message;
  } cases[] = {
      {"stop, at a line's end", true, "8,0,8,0", "Pour reprendre : --from-line 10"},
      {"stop, on a line's way", true, "9,0,9,0",
       "ramener la machine au départ de la ligne 10 (8.000; 0.000; 8.000; 0.000), puis "
       "--from-line 10"},
      {"error", false, "8,0,8,0", "ligne 10 refusée par GRBL (erreur 22 : vitesse d'avance (F)"},
  };
  for (const auto& c : cases) {
    Link link;
    link.Connect();
    link.s.Start(ReadProgram(Cut(10)), 1, false, 200);
    link.At(210);
    Ms t = 210;
    for (int i = 0; i < 9; ++i) link.At(t += 5, "ok\r\n");  // lines 1 to 9 done (9 ends at X8)
    std::string out;
    if (c.by_user) {
      link.s.Stop(t);
      out = link.At(t);
    } else {
      out = link.At(t += 5, "error:22\r\n");
    }
    EXPECT_EQ(out.substr(0, 1), "!") << c.name;
    EXPECT_EQ(link.At(t += 5, "ok\r\n"), "") << c.name;  // lines already buffered still run
    EXPECT_EQ(link.At(t += 50, Report("Hold:1", c.at)), "") << c.name;
    // The order matters: the wire goes off and the reset follows only once the machine stands
    // still, because a reset in motion loses the position.
    EXPECT_EQ(link.At(t += 50, Report("Hold:0", c.at)), "\x9E\x18") << c.name;
    // The fault is held back until the greeting confirms the reset, as its text says that the
    // controller has been reset.
    EXPECT_TRUE(link.Of(EventKind::kFault).empty()) << c.name;
    link.At(t += 30, kGreeting);
    EXPECT_EQ(Contains(link.FaultText(), c.message), "") << c.name;
    EXPECT_EQ(
        Contains(link.FaultText(), "fil coupé, contrôleur remis à zéro ; dernière ligne faite"), "")
        << c.name;
    EXPECT_FALSE(link.s.job_running()) << c.name;
    EXPECT_EQ(link.At(t += 100, "ok\r\n"), "") << c.name;
  }
}

// A report asked for before the "!" may say "Idle" (the buffer ran dry for a moment) though the
// hold reaches GRBL while it moves again: only a report asked for after the hold shows it
// stopped, and a reset in motion would lose the position.
TEST(SessionTest, AStopResetsOnlyOnAReportAskedForAfterTheHold) {
  Link link;
  link.Connect();
  link.s.Start(ReadProgram(Cut(10)), 1, false, 200);
  link.At(210);
  Ms t = 210;
  for (int i = 0; i < 9; ++i) link.At(t += 5, "ok\r\n");
  // Queries are kept in the output here to tell which report answers which: one is asked at 310,
  // just before the stop, and the next at 510, after it.
  EXPECT_EQ(link.At(t = 310, "", true), "?");
  link.s.Stop(t);
  EXPECT_EQ(link.At(t), "!");
  EXPECT_EQ(link.At(t += 5, Report("Idle", "8,0,8,0")), "");  // the answer to the "?" before
  EXPECT_EQ(link.At(t = 510, "", true), "?");
  EXPECT_EQ(link.At(t += 5, Report("Hold:0", "8,0,8,0")), "\x9E\x18");
  link.At(t += 30, kGreeting);
  EXPECT_EQ(Contains(link.FaultText(), "Pour reprendre : --from-line 10"), "");
  // A reset sent on the early Idle report would interrupt a motion, which GRBL answers with an
  // alarm.
  EXPECT_EQ(link.FaultText().find("alarme"), std::string::npos) << link.FaultText();
}

TEST(SessionTest, AStopThatNeverHoldsResetsAfterFiveSeconds) {
  Link link;
  link.Connect();
  link.s.Start(ReadProgram(Cut(10)), 1, false, 200);
  link.At(210);
  link.s.Stop(300);
  EXPECT_EQ(link.At(300), "!");
  std::string out;
  // The machine keeps reporting Run, so the hold is not confirmed. The reset must come by 5300, 5
  // s after the stop, with the wire cut first and each byte sent once.
  for (Ms t = 400; t <= 5300; t += 100) out += link.At(t, Report("Run"));
  EXPECT_EQ(out, "\x9E\x18");
}

// An alarm has already stopped the machine, so the session sends neither a hold nor a reset and
// leaves the next step to the user. The advice depends on the code: homing again where the
// position is lost, unlocking after a soft limit.
TEST(SessionTest, AnAlarmStopsSendingAndSaysWhatToDo) {
  const struct {
    int code;
    std::string meaning;
    std::string advice;
  } cases[] = {
      {1, "limite matérielle atteinte", "refaire la prise d'origine ($H)"},
      {2, "limite logicielle", "déverrouiller ($X)"},
      {9, "échec de la prise d'origine : contact de fin de course introuvable", "($H)"},
  };
  for (const auto& c : cases) {
    Link link;
    link.Connect();
    link.s.Start(ReadProgram(Cut(10)), 1, false, 200);
    link.At(210);
    link.At(215, "ok\r\nok\r\n");
    const std::string out =
        link.At(220, "ALARM:" + std::to_string(c.code) + "\r\n[MSG:Reset to continue]\r\n");
    EXPECT_EQ(out, "") << c.code;
    // These answers free enough room for another cut (110 - 24 = 86 bytes left under way), but
    // nothing may follow an alarm. They don't move the last line done either, which stays at 2.
    EXPECT_EQ(link.At(225, "ok\r\nok\r\n"), "") << c.code;
    const std::string text = link.FaultText();
    EXPECT_EQ(Contains(text, "alarme " + std::to_string(c.code) + " : " + c.meaning), "");
    EXPECT_EQ(Contains(text, "dernière ligne faite : 2"), "");
    EXPECT_EQ(Contains(text, c.advice), "");
  }
}

// The loss shows in two ways: the port reports it, or the controller falls silent. The text speaks
// of the last line confirmed, not done, since the machine may have gone on with its buffer.
TEST(SessionTest, ALostConnectionIsToldWithinTwoSecondsNamingTheLastConfirmedLine) {
  for (const bool silence : {false, true}) {
    Link link;
    link.Connect();
    link.s.Start(ReadProgram(Cut(10)), 1, false, 200);
    link.At(210);
    link.At(220, "ok\r\nok\r\nok\r\n");
    if (!silence) {
      link.s.LinkLost("câble débranché", 300);
      link.At(300);
    } else {
      // The last input came at 220. After 1480 ms of silence there is no fault yet; at 1800, after
      // 1580 ms, there must be one, inside the two seconds.
      for (Ms t = 300; t <= 1700; t += 100) link.At(t);
      EXPECT_TRUE(link.Of(EventKind::kFault).empty());
      link.At(1800);
    }
    const std::string text = link.FaultText();
    EXPECT_EQ(Contains(text, silence ? "ne répond plus" : "câble débranché"), "");
    EXPECT_EQ(Contains(text, "dernière ligne confirmée : 3"), "");
    EXPECT_EQ(link.At(2000, "ok\r\n"), "");
  }
}

TEST(SessionTest, ResumesOnlyWhereTheLineStarts) {
  const struct {
    std::string position;  // MPos; WCO is 100 on every axis
    std::string out;
    std::string fault;
  } cases[] = {
      {"108,100,108,100",
       "G21 G90 G94 F600\nM3 S1000\nG4 P2.000\nG1 X010.000 Y0.000 Z010.000 A0.000 F600\n", ""},
      {"108.4,99.6,108.5,100",
       "G21 G90 G94 F600\nM3 S1000\nG4 P2.000\nG1 X010.000 Y0.000 Z010.000 A0.000 F600\n", ""},
      {"108,100,108,100.6", "",
       "reprise refusée : la machine est en (8.000; 0.000; 8.000; 0.600), la ligne 10 commence en "
       "(8.000; 0.000; 8.000; 0.000)"},
  };
  for (const auto& c : cases) {
    Link link;
    // Connect is not used here because its idle report would already supply an offset of zero.
    EXPECT_EQ(link.At(100, kGreeting), "$I\n");
    link.At(110, "[OPT:V,15,128]\r\nok\r\n");
    link.s.Start(ReadProgram(Cut(10)), 10, false, 120);
    // The offset first: the machine position alone does not say where the work stands.
    EXPECT_EQ(link.At(200, "<Idle|MPos:" + c.position + "|FS:0,0>\r\n"), "");
    const std::string out = link.At(
        400, "<Idle|MPos:" + c.position + "|FS:0,0|WCO:100.000,100.000,100.000,100.000>\r\n");
    EXPECT_EQ(out.substr(0, c.out.size()), c.out) << c.position;
    if (c.fault.empty()) {
      EXPECT_TRUE(link.Of(EventKind::kFault).empty());
    } else {
      EXPECT_EQ(out, "");
      EXPECT_EQ(Contains(link.FaultText(), c.fault), "");
    }
  }
}

// In check mode GRBL parses lines without moving, so an error does not end the job: the session
// notes the line and goes on. $C toggles the mode, so it is sent once before the program and once
// after the last answer.
TEST(SessionTest, CheckModeListsEveryRefusedLineBeforeAnyMotion) {
  Link link;
  link.Connect();
  const Program program = ReadProgram(Cut(3));
  link.s.Start(program, 1, true, 200);
  EXPECT_EQ(link.At(210), "$C\n");
  std::string out = link.At(220, "[MSG:Enabled]\r\nok\r\n");
  EXPECT_TRUE(out.starts_with("G21 G90\n")) << out;
  // Lines 2 and 7 refused; the rest accepted.
  Ms t = 220;
  for (const char* answer :
       {"ok", "error:20", "ok", "ok", "ok", "ok", "error:33", "ok", "ok", "ok"})
    out += link.At(t += 5, std::string(answer) + "\r\n");
  EXPECT_TRUE(out.ends_with("M2\n$C\n")) << out;
  const auto refused = link.Of(EventKind::kRefused);
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0]->line, 2);
  EXPECT_EQ(refused[0]->code, 20);
  EXPECT_EQ(refused[1]->line, 7);
  EXPECT_EQ(refused[1]->text, "cible de déplacement invalide");
  EXPECT_TRUE(link.Of(EventKind::kFinished).empty());
  link.At(t += 5, "[MSG:Disabled]\r\nok\r\n");
  // The job is finished only at this greeting, which is expected and must not be taken for a
  // restart during the work. The code of the event is 2, as many as the lines refused.
  link.At(t += 20, kGreeting);  // GRBL resets on leaving check mode
  ASSERT_EQ(link.Of(EventKind::kFinished).size(), 1u);
  EXPECT_EQ(link.Of(EventKind::kFinished)[0]->code, 2);
}

TEST(SessionTest, RefusesToStartWhatTheMachineCannotRun) {
  const struct {
    std::string report;
    std::string build;
    std::string fault;
  } cases[] = {
      {Report("Alarm"), "", "la machine est en alarme : refaire la prise d'origine ($H)"},
      {Report("Hold:0"), "", "la machine n'est pas au repos (en pause)"},
      {"<Idle|MPos:0,0,0|FS:0,0|WCO:0,0,0>\r\n", "",
       "l'axe « A » du programme est inconnu du contrôleur (ses axes : XYZ)"},
      {kIdle, "[AXS:4:XYZB]\r\n",
       "l'axe « A » du programme est inconnu du contrôleur (ses axes : XYZB)"},
  };
  for (const auto& c : cases) {
    Link link;
    link.At(100, kGreeting);
    link.At(110, "[OPT:V,15,128]\r\n" + c.build + "ok\r\n");
    // The job is requested before the first report, so the decision waits for that report.
    link.s.Start(ReadProgram(Cut(3)), 1, false, 120);
    EXPECT_EQ(link.At(200, c.report), "") << c.fault;
    EXPECT_EQ(Contains(link.FaultText(), c.fault), "");
    EXPECT_EQ(Contains(link.FaultText(), "rien n'a été envoyé"), "");
  }
}

TEST(SessionTest, AnUnexpectedRestartEndsTheJob) {
  Link link;
  link.Connect();
  link.s.Start(ReadProgram(Cut(10)), 1, false, 200);
  link.At(210);
  link.At(220, "ok\r\nok\r\n");
  EXPECT_EQ(link.At(230, kGreeting), "");
  EXPECT_EQ(Contains(link.FaultText(),
                     "le contrôleur a redémarré pendant le travail ; dernière ligne faite : 2"),
            "");
}

TEST(SessionTest, HandCommandsWaitForRoomAndAJobStartsWithTheWireOff) {
  Link link;
  link.Connect();
  link.s.Command("$H");
  EXPECT_EQ(link.At(210), "$H\n");
  link.s.Command("M3 S300");
  // The second command goes out before $H is answered: room in the buffer is the condition, not
  // the previous ok. Answers are matched in order, so the error:9 below belongs to M3.
  EXPECT_EQ(link.At(220), "M3 S300\n");
  link.At(230, "ok\r\nerror:9\r\n");
  EXPECT_EQ(Contains(link.Of(EventKind::kNotice).back()->text, "commande refusée : erreur 9"), "");
  // No move by hand while the wire may be hot.
  for (const char* move : {"$J=G91 G21 X5 F600", "$H", "g0 x1"}) {
    // The moves stay refused even though GRBL rejected the M3 S300: having sent it is enough to
    // count the wire as possibly hot. Lower case is recognised too.
    link.s.Command(move);
    EXPECT_EQ(link.At(232), "") << move;
    EXPECT_EQ(Contains(link.Of(EventKind::kNotice).back()->text, "refusé : le fil est chaud"), "");
  }
  link.s.Command("M3 S200");  // not a move
  EXPECT_EQ(link.At(234), "M3 S200\n");
  link.At(236, "ok\r\n");
  link.s.Start(ReadProgram(Cut(1)), 1, false, 240);
  // The M5 in front comes from the M3 sent by hand; a job started without one begins directly with
  // its own first line.
  EXPECT_TRUE(link.At(250, kIdle).starts_with("M5\nG21 G90\n"));
  link.s.JogCancel();
  // The jog cancel is a real-time byte, so it needs no room in the buffer and goes out while the
  // job's lines are waiting.
  EXPECT_EQ(link.At(260), "\x85");
}

// The state of the wire follows the commands in the order they were given, without waiting for
// answers: the M5 queued before the jog is enough to allow it, and the three leave together.
TEST(SessionTest, AJogByHandGoesOnceTheWireIsOff) {
  Link link;
  link.Connect();
  link.s.Command("M3");
  link.s.Command("M5");
  link.s.Command("$J=G91 G21 X5 F600");
  EXPECT_EQ(link.At(210), "M3\nM5\n$J=G91 G21 X5 F600\n");
  EXPECT_TRUE(link.Of(EventKind::kNotice).empty());
}

}  // namespace
}  // namespace filtrac::machine
