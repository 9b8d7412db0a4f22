// The driver a window uses, in Qt's event loop against the GRBL simulator: a pause holds then
// cuts the wire, a resume heats it for the preheat before moving on, the towers' positions come
// in the program's letters.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <chrono>
#include <functional>
#include <thread>

#include "eventually.h"
#include "grblsim.h"
#include "machine/driver.h"
#include "sendrun.h"

namespace filtrac::machine::test {
namespace {

double TimeOf(const GrblSim& sim, const std::string& what) {
  for (const SimEvent& e : sim.Events())
    if (e.what == what) return e.time;
  return -1;
}

TEST(DriverTest, PauseCutsTheWireOnceHeldAndResumeHeatsItBeforeMoving) {
  GrblSim sim(GrblSim::Link::kTcp, {});
  Driver driver;
  QSignalSpy ready(&driver, &Driver::ready);
  QSignalSpy finished(&driver, &Driver::finished);
  QSignalSpy faults(&driver, &Driver::fault);
  driver.connectTo(QString::fromStdString(sim.port()));
  ASSERT_EVENTUALLY(ready.count() == 1);
  EXPECT_EQ(ready[0][1].toInt(), 128);
  driver.start(ReadProgram(Job(300)));
  ASSERT_EVENTUALLY(sim.spindle_on() && sim.Lines().size() > 1500);

  driver.pause();
  ASSERT_EVENTUALLY(sim.Did("spindle-stop"));
  EXPECT_LT(TimeOf(sim, "!"), TimeOf(sim, "hold-complete"));
  EXPECT_LT(TimeOf(sim, "hold-complete"), TimeOf(sim, "spindle-stop"));
  EXPECT_FALSE(sim.spindle_on());
  ASSERT_TRUE(driver.session()->paused());

  driver.resume();
  ASSERT_EVENTUALLY(sim.Did("~"));
  EXPECT_TRUE(sim.Did("spindle-start"));
  // The wire on, held still for the program's 0.2 s of preheat, then the cycle goes on. (The
  // simulator dates a byte when its thread reads it, which a busy machine can delay by some
  // milliseconds; without the wait the two would come together.)
  EXPECT_GE(TimeOf(sim, "~") - TimeOf(sim, "spindle-start"), 0.15);
  ASSERT_EVENTUALLY_WITHIN(finished.count() == 1, 20000);
  EXPECT_EQ(faults.count(), 0);
  EXPECT_FALSE(sim.spindle_on());
}

TEST(DriverTest, StatusGivesTheTowersInTheProgramsLetters) {
  SimOptions options;
  options.axes = "XYZA";
  options.position = {1, 2, 3, 4};
  options.offset = {0.5, 0.5, 0.5, 0.5};
  GrblSim sim(GrblSim::Link::kPty, options);
  Driver driver;
  driver.setTowerAxes("XZYA");  // left X, left Y, right X, right Y
  std::optional<Towers> towers;
  QString state;
  QObject::connect(&driver, &Driver::status,
                   [&](const QString& s, std::optional<Towers> t) { state = s, towers = t; });
  driver.connectTo(QString::fromStdString(sim.port()));
  ASSERT_EVENTUALLY(towers.has_value());
  EXPECT_EQ(*towers, (Towers{0.5, 2.5, 1.5, 3.5}));
  EXPECT_EQ(state, "au repos");
}

TEST(DriverTest, DisconnectingWithTheWireHeatedByHandResetsTheController) {
  GrblSim sim(GrblSim::Link::kPty, {});
  Driver driver;
  QSignalSpy ready(&driver, &Driver::ready);
  driver.connectTo(QString::fromStdString(sim.port()));
  ASSERT_EVENTUALLY(ready.count() == 1);
  driver.command("M3 S500");
  ASSERT_EVENTUALLY(sim.spindle_on());
  driver.disconnectFrom();
  ASSERT_EVENTUALLY(!sim.spindle_on());
  EXPECT_TRUE(sim.Did("reset"));
}

// Destroying a driver leaves no hot wire: mid-job (held while moving, so the reset turns the wire
// off) and with the wire heated by hand (held at once, so 0x9E turns it off before the reset).
TEST(DriverTest, DestroyingTheDriverHoldsTurnsTheWireOffAndResets) {
  for (const bool by_hand : {false, true}) {
    SCOPED_TRACE(by_hand ? "heated by hand" : "mid-job");
    GrblSim sim(GrblSim::Link::kPty, {});
    {
      Driver driver;
      QSignalSpy ready(&driver, &Driver::ready);
      driver.connectTo(QString::fromStdString(sim.port()));
      ASSERT_EVENTUALLY(ready.count() == 1);
      if (by_hand)
        driver.command("M3 S500");
      else
        driver.start(ReadProgram(Job(300)));
      ASSERT_EVENTUALLY(sim.spindle_on() && sim.Lines().size() > (by_hand ? 0 : 1500));
    }
    ASSERT_EVENTUALLY(sim.Did("reset"));
    EXPECT_FALSE(sim.spindle_on());
    const double hold = TimeOf(sim, "!");
    EXPECT_GE(hold, 0);
    EXPECT_LE(hold, TimeOf(sim, "reset"));
    if (by_hand) {
      EXPECT_LE(hold, TimeOf(sim, "spindle-stop"));
      EXPECT_LE(TimeOf(sim, "spindle-stop"), TimeOf(sim, "reset"));
    } else {
      EXPECT_LE(hold, TimeOf(sim, "spindle-stop-ignored"));
      EXPECT_LE(TimeOf(sim, "spindle-stop-ignored"), TimeOf(sim, "reset"));
    }
  }
}

// Cuts the link and waits, without running the event loop, until the controller's end is
// closed: the driver's next write meets a dead link before the driver can read of it.
void HangUpUnseen(GrblSim& sim) {
  sim.Hangup();
  while (!sim.Did("hangup")) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void WaitReady(Driver& driver) {
  QSignalSpy ready(&driver, &Driver::ready);
  ASSERT_EVENTUALLY(ready.count() == 1);
}

// Starts a job and waits for it to cut; with `held`, then pauses it and waits for the wire off.
void Cutting(GrblSim& sim, Driver& driver, bool held) {
  WaitReady(driver);
  driver.start(ReadProgram(Job(300)));
  ASSERT_EVENTUALLY(sim.spindle_on() && sim.Lines().size() > 1500);
  if (!held) return;
  driver.pause();
  ASSERT_EVENTUALLY(sim.Did("spindle-stop") && driver.session()->paused());
}

// A link that dies just as the driver writes to it ends in one fault, with the driver closed as
// the command and the window close it from that fault, whatever the driver was doing. (A write
// into a hung-up serial port fails at once, within the write; a TCP one only later.)
TEST(DriverTest, ALinkLostAsTheDriverWritesEndsInAFault) {
  const struct {
    const char* moment;
    // Brings the driver to the moment, cuts the link (HangUpUnseen) and writes, if it has to.
    std::function<void(GrblSim&, Driver&)> write;
  } cases[] = {
      {"a job started as the controller greets, before its first status",
       [](GrblSim& sim, Driver& driver) {
         QObject::connect(&driver, &Driver::ready, [&] {
           HangUpUnseen(sim);
           driver.start(ReadProgram(Job(300)));
         });
       }},
      {"a pause mid-job",
       [](GrblSim& sim, Driver& driver) {
         Cutting(sim, driver, false);
         HangUpUnseen(sim);
         driver.pause();
       }},
      {"a resume from a feed hold",
       [](GrblSim& sim, Driver& driver) {
         Cutting(sim, driver, true);
         HangUpUnseen(sim);
         driver.resume();
       }},
      {"a stop during the preheat",
       [](GrblSim& sim, Driver& driver) {
         Cutting(sim, driver, true);
         driver.resume();
         ASSERT_EVENTUALLY(sim.Did("spindle-start"));
         HangUpUnseen(sim);
         driver.stop();
       }},
      {"a command by hand",
       [](GrblSim& sim, Driver& driver) {
         WaitReady(driver);
         HangUpUnseen(sim);
         driver.command("$X");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moment);
    GrblSim sim(GrblSim::Link::kPty, {});
    Driver driver;
    QStringList faults;
    QObject::connect(&driver, &Driver::fault, [&](const QString& text) {
      faults << text;
      driver.disconnectFrom();
    });
    driver.connectTo(QString::fromStdString(sim.port()));
    c.write(sim, driver);
    ASSERT_EVENTUALLY(!faults.isEmpty());
    EXPECT_TRUE(faults[0].startsWith("liaison perdue avec le contrôleur ("))
        << faults[0].toStdString();
    EXPECT_EQ(driver.session(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(faults.size(), 1);
  }
}

TEST(DriverTest, APortThatCannotOpenIsSaid) {
  Driver driver;
  QSignalSpy failed(&driver, &Driver::openFailed);
  driver.connectTo("/nonexistent/ttyACM7");
  ASSERT_EVENTUALLY(failed.count() == 1);
  EXPECT_EQ(failed[0][0].toString(), "/nonexistent/ttyACM7");
  EXPECT_EQ(failed[0][1].toString(), "périphérique introuvable");
}

}  // namespace
}  // namespace filtrac::machine::test

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
