// The Machine window: the link to a GRBL controller (a serial port or "tcp:HOST:PORT"), its
// state and both towers' positions, jogs, homing, unlocking and a test heat, and the run of the
// job shown, exactly its G-code export's bytes, with pause, resume, stop and a resume at a line.
// The protocol and every safety rule are the driver's (machine/); this window turns clicks and
// keys into its calls and shows what it tells.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <string>

#include "aile/machinerun.h"
#include "aile/timeline.h"
#include "machine/driver.h"
#include "machine/program.h"
#include "wing/project.h"

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace filtrac::aile {

class MachineWindow : public QWidget {
  Q_OBJECT

 public:
  explicit MachineWindow(QWidget* parent = nullptr);

  // The job shown: its project (the towers' letters, the faces' places, the test heat) and its
  // G-code export's text, empty with `why` when it has none.
  void SetJob(const wing::Project& project, const std::string& gcode, const QString& why = {});

  machine::Driver& driver() { return driver_; }
  // The program of the run under way or last run.
  const machine::Program& program() const { return program_; }
  // A job runs on the machine.
  bool running() const { return running_; }

 signals:
  // The wire where the machine stands, or none once the link is closed.
  void wireMoved(std::optional<filtrac::aile::WireAt> wire);
  // The program line (from 0) the machine runs, -1 for none.
  void lineRunning(int line);
  // A message for the status list; `problem` for faults and alarms.
  void message(const QString& text, bool problem);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* CreateLink();
  QWidget* CreatePositions();
  QWidget* CreateJog();
  QWidget* CreateRun();
  void Connect();
  void Disconnect();
  void StartAt(int line);
  // A jog of the chosen towers by `dx`, `dy` steps.
  void Jog(int dx, int dy);
  void JogReleased();
  void Status(const QString& state, std::optional<machine::Towers> towers);
  void Closed(const QString& text);
  void UpdateControls();
  void UpdateProgress();
  void Tell(const QString& text, bool problem);

  machine::Driver driver_;
  wing::Project project_;
  std::string gcode_;  // the job shown's export
  QString no_program_;
  machine::Program program_;
  std::string run_text_;  // the text of program_: the panel follows it while it is shown
  bool linked_ = false;
  bool ready_ = false;
  bool running_ = false;
  bool hot_by_hand_ = false;
  std::string state_;
  int done_ = 0;  // the last line done of the run
  std::optional<machine::Towers> towers_;
  QTimer clock_;  // the elapsed time while a job runs

  QComboBox* port_ = nullptr;
  QComboBox* baud_ = nullptr;
  QPushButton* connect_ = nullptr;
  QPushButton* disconnect_ = nullptr;
  QLabel* state_label_ = nullptr;
  QLabel* positions_[4] = {};
  QButtonGroup* towers_choice_ = nullptr;
  QComboBox* step_ = nullptr;
  QDoubleSpinBox* jog_speed_ = nullptr;
  QPushButton* jog_[4] = {};  // left, right, up, down
  QPushButton* home_ = nullptr;
  QPushButton* unlock_ = nullptr;
  QPushButton* reset_ = nullptr;
  QPushButton* heat_on_ = nullptr;
  QPushButton* heat_off_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* pause_ = nullptr;
  QPushButton* resume_ = nullptr;
  QPushButton* stop_ = nullptr;
  QSpinBox* from_line_ = nullptr;
  QPushButton* start_at_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* times_ = nullptr;
  QLabel* program_label_ = nullptr;
};

}  // namespace filtrac::aile
