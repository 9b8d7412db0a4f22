// The designer's Machine window on the offscreen platform, driven by clicks and keys against
// the GRBL simulator: the link, the state and the towers, jogs, the run of the job shown byte
// for byte, pause and resume with the wire off while held, stop, an alarm, a lost link, and a
// resume at a line taken in place and refused elsewhere.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <set>

#include "../machine/grblsim.h"
#include "aile/ailewindow.h"
#include "aile/gcodepanel.h"
#include "aile/machinewindow.h"
#include "aile/wingview.h"
#include "machine/program.h"
#include "tests/eventually.h"
#include "tests/menuclick.h"
#include "wing/gcode.h"

namespace filtrac::aile {
namespace {

using machine::test::GrblSim;
using machine::test::SimOptions;

// The lines GRBL reads from a program's text: comments and "%" gone, blanks skipped.
std::string BlocksOf(const std::string& text, int from_line = 1) {
  std::string blocks;
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    if (++number < from_line) continue;
    std::string kept;
    int depth = 0;
    for (char c : line) {
      if (c == ';' && depth == 0) break;
      if (c == '(') ++depth;
      if (depth == 0) kept += c;
      if (c == ')') --depth;
    }
    while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    while (!kept.empty() && kept.front() == ' ') kept.erase(0, 1);
    if (!kept.empty() && kept != "%") blocks += kept + "\n";
  }
  return blocks;
}

double TimeOf(const GrblSim& sim, const std::string& what) {
  for (const machine::test::SimEvent& e : sim.Events())
    if (e.what == what) return e.time;
  return -1;
}

class MachineWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath("config"));
    for (const char* name : {"wing.filtrac.toml", "naca2412.dat", "naca0012.dat"})
      QFile::copy(QString(FILTRAC_EXAMPLES) + '/' + name, folder.filePath(name));
    window = std::make_unique<AileWindow>();
    window->resize(1100, 760);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(window->OpenProject(folder.filePath("wing.filtrac.toml")));
    ASSERT_EVENTUALLY_WITHIN(!window->busy(), 20000);
    // The menu opens the window, as a user does.
    QAction* item = window->findChild<QAction*>("machine");
    ASSERT_NE(item, nullptr);
    testing::ChooseFromMenuBar(window->menuBar(), item, "machine");
    machine = window->machine();
    ASSERT_EVENTUALLY(machine->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(machine));
  }

  // The export of the job shown, as Fichier > Exporter G-code writes it.
  std::string ExportText() const {
    return wing::GcodeText(window->job()->result, window->job()->project, "wing.filtrac.toml");
  }

  template <typename W = QPushButton>
  W* Get(const char* name) const {
    W* w = machine->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void Click(const char* name) {
    QPushButton* button = Get(name);
    ASSERT_TRUE(button->isEnabled()) << name;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QString State() const { return Get<QLabel>("state")->text(); }

  // Types the simulator's port and connects, until GRBL is idle.
  void Connect(const GrblSim& sim) {
    QLineEdit* port = Get<QComboBox>("port")->lineEdit();
    port->selectAll();
    QTest::keyClicks(port, QString::fromStdString(sim.port()));
    Click("connect");
    ASSERT_EVENTUALLY_EQ(State(), QString("au repos"));
  }

  // The status list under the picture has a line with `text`.
  bool StatusHas(const QString& text) const { return Status().contains(text); }
  QString Status() const {
    QStringList lines;
    auto* list = window->findChild<QListWidget*>("failures");
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines.join('\n');
  }

  QTemporaryDir folder;
  std::unique_ptr<AileWindow> window;
  MachineWindow* machine = nullptr;
};

TEST_F(MachineWindowTest, ShowsTheStateAndTowersAndJogsByButtonsAndArrows) {
  SimOptions options;
  options.position = {1, 2, 3, 4};
  GrblSim sim(GrblSim::Link::kPty, options);
  Connect(sim);
  // The towers in the project's letters XYZA: left X, left Y, right X, right Y.
  ASSERT_EVENTUALLY_EQ(Get<QLabel>("leftX")->text(), QString("X 1.000"));
  EXPECT_EQ(Get<QLabel>("leftY")->text(), "Y 2.000");
  EXPECT_EQ(Get<QLabel>("rightX")->text(), "Z 3.000");
  EXPECT_EQ(Get<QLabel>("rightY")->text(), "A 4.000");
  // The wire where the machine stands, on the picture.
  ASSERT_TRUE(window->view()->wire().has_value());
  EXPECT_EQ(window->view()->wire()->right_tower.y, 4);
  EXPECT_TRUE(StatusHas("Machine connectée"));

  // A 1 mm step of the left tower to the right, then 10 mm up for both with the arrow key.
  QTest::mouseClick(Get<QRadioButton>("jogLeft"), Qt::LeftButton);
  Click("jogXPlus");
  ASSERT_EVENTUALLY_EQ(Get<QLabel>("leftX")->text(), QString("X 2.000"));
  EXPECT_EQ(Get<QLabel>("rightX")->text(), "Z 3.000");
  QTest::mouseClick(Get<QRadioButton>("jogBoth"), Qt::LeftButton);
  Get<QComboBox>("step")->setCurrentIndex(2);
  machine->setFocus();
  QTest::keyClick(machine, Qt::Key_Up);
  ASSERT_EVENTUALLY_EQ(Get<QLabel>("rightY")->text(), QString("A 14.000"));
  EXPECT_EQ(Get<QLabel>("leftY")->text(), "Y 12.000");
  EXPECT_NE(sim.Lines().find("$J=G91 G21 X1.000 F600.000\n$J=G91 G21 Y10.000 A10.000 F600.000\n"),
            std::string::npos)
      << sim.Lines();

  // Held: it moves until the key is released, then the jog is cancelled.
  Get<QComboBox>("step")->setCurrentIndex(Get<QComboBox>("step")->findText("continu"));
  QTest::keyPress(machine, Qt::Key_Right);
  ASSERT_EVENTUALLY(State() == "déplacement manuel" || sim.position()[0] > 2.5);
  QTest::keyRelease(machine, Qt::Key_Right);
  ASSERT_EVENTUALLY(sim.Did("jog-cancel"));
  ASSERT_EVENTUALLY_EQ(State(), QString("au repos"));
  EXPECT_LT(sim.position()[0], 500);
  EXPECT_FALSE(sim.Did("hot-jog"));
}

TEST_F(MachineWindowTest, TheTestHeatForbidsEveryMove) {
  GrblSim sim(GrblSim::Link::kTcp, {});
  Connect(sim);
  Click("heatOn");
  ASSERT_EVENTUALLY(sim.spindle_on());
  for (const char* name : {"jogXPlus", "home", "start", "startAt"})
    EXPECT_FALSE(Get(name)->isEnabled()) << name;
  machine->setFocus();
  QTest::keyClick(machine, Qt::Key_Left);
  Click("heatOff");
  ASSERT_EVENTUALLY(!sim.spindle_on());
  EXPECT_TRUE(Get("jogXPlus")->isEnabled());
  EXPECT_EQ(sim.Lines().find("$J="), std::string::npos) << sim.Lines();
}

// The reset never leaves the wire hot: held, turned off, then reset, and the controls cold again.
TEST_F(MachineWindowTest, ResettingWithTheTestHeatOnTurnsTheWireOffFirst) {
  GrblSim sim(GrblSim::Link::kTcp, {});
  Connect(sim);
  Click("heatOn");
  ASSERT_EVENTUALLY(sim.spindle_on());
  Click("reset");
  ASSERT_EVENTUALLY(sim.Did("reset"));
  EXPECT_FALSE(sim.spindle_on());
  double hold = -1, off = -1, reset = -1;
  for (const machine::test::SimEvent& e : sim.Events()) {
    if (e.what == "!") hold = e.time;
    if (e.what == "spindle-stop") off = e.time;
    if (e.what == "reset") reset = e.time;
  }
  EXPECT_GE(hold, 0);
  EXPECT_LE(hold, off);
  EXPECT_LE(off, reset);
  ASSERT_EVENTUALLY_EQ(State(), QString("au repos"));
  EXPECT_TRUE(Get("heatOn")->isEnabled());
}

TEST_F(MachineWindowTest, StartSendsTheExportOfTheJobShownByteForByte) {
  SimOptions options;
  options.move_scale = 0.002;
  GrblSim sim(GrblSim::Link::kTcp, options);
  Connect(sim);
  QSignalSpy lines(machine, &MachineWindow::lineRunning);
  Click("start");
  EXPECT_FALSE(Get("start")->isEnabled());
  ASSERT_EVENTUALLY_WITHIN(StatusHas("Découpe terminée"), 30000);
  EXPECT_EQ(sim.Lines(), "$I\n" + BlocksOf(ExportText()));
  EXPECT_EQ(sim.overflowed(), 0);
  EXPECT_EQ(sim.hot_rapids(), 0);
  EXPECT_FALSE(sim.spindle_on());
  EXPECT_EQ(Get<QProgressBar>("progress")->value(), 1000);
  EXPECT_TRUE(Get<QLabel>("times")->text().contains("reste 0:00"));
  // The G-code panel followed the machine through the program.
  std::set<int> followed;
  for (const QList<QVariant>& signal : lines) {
    const int line = signal[0].toInt();
    if (line < 0) continue;
    EXPECT_GE(line, followed.empty() ? 0 : *followed.rbegin());
    followed.insert(line);
  }
  EXPECT_GT(followed.size(), 3u);
  const int program_lines = static_cast<int>(machine->program().lines.size());
  EXPECT_LT(*followed.rbegin(), program_lines);
  EXPECT_EQ(window->gcode()->currentLine(), lines.last()[0].toInt());
}

TEST_F(MachineWindowTest, PauseCutsTheWireOnceHeldResumeHeatsItAndStopResets) {
  SimOptions options;
  options.move_scale = 0.2;
  GrblSim sim(GrblSim::Link::kPty, options);
  Connect(sim);
  Click("start");
  ASSERT_EVENTUALLY(sim.spindle_on() && State() == "en marche");
  ASSERT_EVENTUALLY_WITHIN(TimeOf(sim, "spindle-on") > 0 && sim.Lines().size() > 600, 10000);

  Click("pause");
  ASSERT_EVENTUALLY(sim.Did("spindle-stop"));
  EXPECT_LT(TimeOf(sim, "!"), TimeOf(sim, "hold-complete"));
  EXPECT_LE(TimeOf(sim, "hold-complete"), TimeOf(sim, "spindle-stop"));
  EXPECT_FALSE(sim.spindle_on());
  ASSERT_EVENTUALLY(Get("resume")->isEnabled());
  EXPECT_FALSE(Get("pause")->isEnabled());

  Click("resume");
  ASSERT_EVENTUALLY(sim.Did("~"));
  EXPECT_TRUE(sim.spindle_on());
  EXPECT_LT(TimeOf(sim, "spindle-start"), TimeOf(sim, "~"));
  ASSERT_EVENTUALLY(Get("pause")->isEnabled());

  Click("stop");
  ASSERT_EVENTUALLY(sim.Did("reset"));
  EXPECT_FALSE(sim.spindle_on());
  ASSERT_EVENTUALLY(StatusHas("ligne"));
  ASSERT_EVENTUALLY(Get("start")->isEnabled());
  EXPECT_EQ(sim.hot_rapids(), 0);
}

// A change of the project during a cut shows the new job's G-code: the panel stops following
// the run, whose program it no longer shows, and the run goes on with its own.
TEST_F(MachineWindowTest, ThePanelFollowsTheRunOnlyWhileItShowsItsProgram) {
  SimOptions options;
  options.move_scale = 0.2;
  GrblSim sim(GrblSim::Link::kTcp, options);
  Connect(sim);
  Click("start");
  QSignalSpy lines(machine, &MachineWindow::lineRunning);
  ASSERT_EVENTUALLY(lines.count() > 0 && lines.last()[0].toInt() >= 0);
  auto* chord = window->findChild<QDoubleSpinBox*>("tip.chord");
  ASSERT_NE(chord, nullptr);
  chord->setFocus();
  QTest::keyClick(chord, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(chord, "140");
  QTest::keyClick(chord, Qt::Key_Return);
  ASSERT_EVENTUALLY_WITHIN(!window->busy() && window->job()->project.tip.chord == 140, 20000);
  lines.clear();
  const size_t taken = sim.Lines().size();
  ASSERT_EVENTUALLY(sim.Lines().size() > taken + 100);
  EXPECT_EQ(lines.count(), 0);
  EXPECT_TRUE(machine->running());
  Click("stop");
  ASSERT_EVENTUALLY(sim.Did("reset"));
}

// Quitting during a cut asks first; cancelled, the cut goes on; confirmed, the wire is cut.
TEST_F(MachineWindowTest, QuittingDuringACutAsksThenStopsIt) {
  SimOptions options;
  options.move_scale = 0.2;
  GrblSim sim(GrblSim::Link::kPty, options);
  Connect(sim);
  Click("start");
  ASSERT_EVENTUALLY(sim.spindle_on());
  QStringList asked;
  const auto answer = [&](const QString& choice) {
    QTimer::singleShot(0, [&, choice] {
      ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      asked << box->objectName();
      if (choice.isEmpty()) return box->button(QMessageBox::Cancel)->click();
      for (QAbstractButton* button : box->buttons())
        if (button->text() == choice) return button->click();
      FAIL() << "no button " << choice.toStdString();
    });
  };
  answer("");  // cancelled
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(sim.spindle_on());
  EXPECT_TRUE(machine->running());
  answer("Arrêter et quitter");
  EXPECT_TRUE(window->close());
  ASSERT_EVENTUALLY(sim.Did("reset"));
  EXPECT_FALSE(sim.spindle_on());
  EXPECT_EQ(asked, QStringList({"cutRunning", "cutRunning"}));
}

TEST_F(MachineWindowTest, AnAlarmAndALostLinkAreShownInTheStatusList) {
  {
    SimOptions options;
    options.alarm_after_lines = 12;
    options.move_scale = 0.002;
    GrblSim sim(GrblSim::Link::kTcp, options);
    Connect(sim);
    Click("start");
    ASSERT_EVENTUALLY(StatusHas("alarme 1")) << Status().toStdString() << sim.Lines();
    ASSERT_EVENTUALLY_EQ(State(), QString("en alarme"));
    EXPECT_TRUE(Get("unlock")->isEnabled());
    EXPECT_FALSE(Get("start")->isEnabled());
    EXPECT_TRUE(StatusHas("($H)"));
    // A hard limit needs a soft reset before $X or $H: the advice names the button.
    EXPECT_TRUE(StatusHas("bouton Réinitialiser"));
    ASSERT_TRUE(Get("reset")->isEnabled());
    Click("reset");
    ASSERT_EVENTUALLY(sim.Did("reset"));
    Click("disconnect");
    EXPECT_EQ(State(), "déconnectée");
  }
  SimOptions options;
  options.move_scale = 0.2;
  GrblSim sim(GrblSim::Link::kPty, options);
  Connect(sim);
  Click("start");
  ASSERT_EVENTUALLY(sim.spindle_on());
  sim.Hangup();
  // Said within 2 s, naming the last line confirmed.
  ASSERT_EVENTUALLY_WITHIN(StatusHas("liaison perdue"), 2000);
  EXPECT_TRUE(StatusHas("dernière ligne confirmée"));
  EXPECT_EQ(State(), "déconnectée");
  EXPECT_TRUE(Get("connect")->isEnabled());
  EXPECT_FALSE(window->view()->wire().has_value() && window->gcode()->currentLine() >= 0);
}

TEST_F(MachineWindowTest, ResumeAtALineOnlyWithTheMachineInPlace) {
  const machine::Program program = machine::ReadProgram(ExportText(), "XYZA");
  int line = 0;  // a cutting line halfway
  for (size_t i = program.lines.size() / 2; i < program.lines.size() && line == 0; ++i)
    if (program.lines[i].hot && program.lines[i].placed && program.lines[i].seconds > 0)
      line = program.lines[i].number;
  ASSERT_GT(line, 0);
  const machine::Towers start = program.lines[line - 1].start;
  struct Case {
    std::vector<double> position;
    bool taken;
  };
  for (const Case& c : {Case{{start[0] + 0.4, start[1], start[2], start[3] - 0.4}, true},
                        Case{{start[0] + 0.6, start[1], start[2], start[3]}, false}}) {
    SCOPED_TRACE(c.taken ? "in place" : "0.6 mm away");
    SimOptions options;
    options.move_scale = 0.002;
    options.position = c.position;
    GrblSim sim(GrblSim::Link::kTcp, options);
    Connect(sim);
    ASSERT_EVENTUALLY(Get<QLabel>("leftX")->text() != "—");
    auto* from = Get<QSpinBox>("fromLine");
    from->selectAll();
    QTest::keyClicks(from, QString::number(line));
    ASSERT_EQ(from->value(), line);
    Click("startAt");
    if (c.taken) {
      ASSERT_EVENTUALLY_WITHIN(StatusHas("Découpe terminée"), 30000);
      const std::string lines = sim.Lines();
      EXPECT_TRUE(lines.ends_with(BlocksOf(ExportText(), line))) << lines;
      EXPECT_NE(lines.find("M3"), std::string::npos);
    } else {
      ASSERT_EVENTUALLY(StatusHas("refusée"));
      EXPECT_EQ(sim.Lines(), "$I\n");
      EXPECT_TRUE(Get("start")->isEnabled());
    }
    Click("disconnect");
  }
}

}  // namespace
}  // namespace filtrac::aile
