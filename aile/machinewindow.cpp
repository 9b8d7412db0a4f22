/*
 * Builds the machine window's four groups and ties them to one driver. Clicks and arrow keys
 * become driver calls, and the driver's signals come back to set the flags `linked_`, `ready_`,
 * `running_` and `hot_by_hand_` and the last reported state. UpdateControls derives every button
 * from those through ControlsFor, so it has to run after a change to any of them. SetJob stores
 * the job shown, while StartAt reads it into `program_`, which stays the run's program even if
 * another job is shown meanwhile. Closed brings all of this back to the unlinked state.
 */
#include "aile/machinewindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "errors/error.h"
#include "machine/progress.h"
#include "wing/gcode.h"

namespace filtrac::aile {

namespace {

QString Text(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QPushButton* Button(const char* name, const QString& text) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  return button;
}

constexpr double kContinuous = 0;  // the step that jogs while the key or button is held

}  // namespace

MachineWindow::MachineWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("machineWindow");
  setWindowTitle("Machine - Filtrac Aile");
  auto* column = new QVBoxLayout(this);
  // The four groups create the widgets that the slots below and UpdateControls use through plain
  // pointers, so they come before the connections and the first update.
  column->addWidget(CreateLink());
  column->addWidget(CreatePositions());
  column->addWidget(CreateJog());
  column->addWidget(CreateRun());
  column->addStretch(1);

  connect(&driver_, &machine::Driver::openFailed, this,
          [this](const QString& port, const QString& reason) {
            // Connect has already set `linked_`, so a port that fails to open goes through Closed
            // like a lost link.
            Closed("Ne peut ouvrir le port " + port + " : " + reason);
          });
  connect(&driver_, &machine::Driver::ready, this, [this](const QString& greeting, int rx) {
    ready_ = true;
    Tell(QString("Machine connectée : %1 (tampon de %2 octets)").arg(greeting).arg(rx), false);
    UpdateControls();
  });
  connect(&driver_, &machine::Driver::status, this, &MachineWindow::Status);
  connect(&driver_, &machine::Driver::lineDone, this, [this](int line) {
    done_ = line;
    UpdateProgress();
  });
  connect(&driver_, &machine::Driver::notice, this, [this](const QString& text) {
    // Only a text that begins with "alarme" is shown as a problem, so the choice depends on the
    // driver's wording.
    Tell(text, text.startsWith("alarme"));
    UpdateControls();
  });
  connect(&driver_, &machine::Driver::finished, this, [this] {
    running_ = false;
    // Counts every line as done, whatever the last lineDone said, so that the progress is computed
    // for the whole program.
    done_ = static_cast<int>(program_.lines.size());
    clock_.stop();
    Tell("Découpe terminée, machine au repos.", false);
    UpdateProgress();
    UpdateControls();
  });
  connect(&driver_, &machine::Driver::fault, this, [this](const QString& text) {
    running_ = false;
    clock_.stop();
    const machine::Session* session = driver_.session();
    // Without a greeted session nothing is left to talk to, and the window goes back to unlinked.
    // Otherwise only the run ends: the link stays open, and the user can unlock or reset.
    if (session == nullptr || !session->ready()) return Closed(text);
    Tell(text, true);
    UpdateControls();
  });
  // Lines may take long, so the times are also refreshed twice a second between two lineDone
  // signals.
  clock_.setInterval(500);
  connect(&clock_, &QTimer::timeout, this, &MachineWindow::UpdateProgress);
  // The arrows jog wherever the focus is but in a field: the choices take none.
  setFocusPolicy(Qt::StrongFocus);
  UpdateControls();
}

QWidget* MachineWindow::CreateLink() {
  auto* box = new QGroupBox("Liaison");
  auto* row = new QHBoxLayout(box);
  port_ = new QComboBox;
  port_->setObjectName("port");
  // Editable because a network address is in no list of serial ports; Connect reads the text, not
  // the chosen item.
  port_->setEditable(true);
  port_->addItems(machine::SerialPortNames());
  port_->setToolTip("Un port série (/dev/ttyUSB0) ou une adresse réseau (tcp:192.168.1.20:23)");
  port_->setMinimumContentsLength(18);
  baud_ = new QComboBox;
  baud_->setObjectName("baud");
  for (int baud : {9600, 19200, 38400, 57600, 115200, 230400, 250000, 500000, 921600})
    baud_->addItem(QString::number(baud), baud);
  baud_->setCurrentText(QString::number(machine::kDefaultBaud));
  connect_ = Button("connect", "&Connecter");
  disconnect_ = Button("disconnect", "Décon&necter");
  connect(connect_, &QPushButton::clicked, this, &MachineWindow::Connect);
  connect(disconnect_, &QPushButton::clicked, this, &MachineWindow::Disconnect);
  row->addWidget(new QLabel("Port :"));
  row->addWidget(port_, 1);
  row->addWidget(new QLabel("Bauds :"));
  row->addWidget(baud_);
  row->addWidget(connect_);
  row->addWidget(disconnect_);
  return box;
}

QWidget* MachineWindow::CreatePositions() {
  auto* box = new QGroupBox("État");
  auto* grid = new QGridLayout(box);
  state_label_ = new QLabel("déconnectée");
  state_label_->setObjectName("state");
  QFont bold = state_label_->font();
  bold.setBold(true);
  state_label_->setFont(bold);
  grid->addWidget(new QLabel("Machine :"), 0, 0);
  grid->addWidget(state_label_, 0, 1, 1, 4);
  const char* names[4] = {"leftX", "leftY", "rightX", "rightY"};
  grid->addWidget(new QLabel("Tour gauche :"), 1, 0);
  grid->addWidget(new QLabel("Tour droite :"), 2, 0);
  for (int i = 0; i < 4; ++i) {
    positions_[i] = new QLabel("—");
    positions_[i]->setObjectName(names[i]);
    // Room for a long coordinate from the start, so the columns don't shift as the numbers grow.
    positions_[i]->setMinimumWidth(positions_[i]->fontMetrics().horizontalAdvance("Y -0000,000"));
    // Left X, left Y, right X, right Y fill two rows of two: i = 2, right X, goes to row 2, column
    // 1. Status fills the labels in the same order.
    grid->addWidget(positions_[i], 1 + i / 2, 1 + i % 2);
  }
  grid->setColumnStretch(3, 1);
  return box;
}

QWidget* MachineWindow::CreateJog() {
  auto* box = new QGroupBox("Déplacement (flèches du clavier)");
  auto* row = new QHBoxLayout(box);
  auto* which = new QVBoxLayout;
  towers_choice_ = new QButtonGroup(this);
  const std::pair<const char*, QString> choices[] = {
      {"jogLeft", "Tour gauche"}, {"jogRight", "Tour droite"}, {"jogBoth", "Les deux"}};
  for (int i = 0; i < 3; ++i) {
    auto* radio = new QRadioButton(choices[i].second);
    radio->setObjectName(choices[i].first);
    radio->setFocusPolicy(Qt::NoFocus);
    // The ids 0, 1, 2 follow the order of JogTowers, since Jog casts the checked id straight to
    // it. Change both together.
    towers_choice_->addButton(radio, i);
    which->addWidget(radio);
  }
  towers_choice_->button(2)->setChecked(true);
  row->addLayout(which);

  auto* pad = new QGridLayout;
  const std::pair<const char*, QString> arrows[] = {
      {"jogXMinus", "←"}, {"jogXPlus", "→"}, {"jogYPlus", "↑"}, {"jogYMinus", "↓"}};
  const int places[4][2] = {{1, 0}, {1, 2}, {0, 1}, {2, 1}};
  // Arrows, places and moves share one index, which is also that of `jog_`: i = 2 is the up arrow,
  // in row 0, column 1, and moves by (0, 1).
  const int moves[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  for (int i = 0; i < 4; ++i) {
    jog_[i] = Button(arrows[i].first, arrows[i].second);
    jog_[i]->setFixedWidth(jog_[i]->sizeHint().height() * 2);
    pad->addWidget(jog_[i], places[i][0], places[i][1]);
    // Pressed and released rather than clicked: a continuous jog has to start when the button goes
    // down and end when it comes up.
    connect(jog_[i], &QPushButton::pressed, this,
            [this, i, moves] { Jog(moves[i][0], moves[i][1]); });
    connect(jog_[i], &QPushButton::released, this, &MachineWindow::JogReleased);
  }
  row->addLayout(pad);

  auto* form = new QFormLayout;
  step_ = new QComboBox;
  step_->setObjectName("step");
  const QLocale locale;
  for (double step : {0.1, 1.0, 10.0, 50.0})
    step_->addItem(locale.toString(step, 'g', 3) + " mm", step);
  // No fixed step is 0, so Jog and JogReleased can tell the continuous choice by an exact
  // comparison of the item's data.
  step_->addItem("continu", kContinuous);
  step_->setCurrentIndex(1);
  jog_speed_ = new QDoubleSpinBox;
  jog_speed_->setObjectName("jogSpeed");
  jog_speed_->setRange(1, 10000);
  jog_speed_->setDecimals(0);
  jog_speed_->setSuffix(" mm/min");
  jog_speed_->setValue(600);
  form->addRow("Pas :", step_);
  form->addRow("Vitesse :", jog_speed_);
  row->addLayout(form);

  auto* tools = new QVBoxLayout;
  home_ = Button("home", "&Origine ($H)");
  unlock_ = Button("unlock", "Déverro&uiller ($X)");
  heat_on_ = Button("heatOn", "C&hauffer (essai)");
  heat_off_ = Button("heatOff", "Couper la chau&ffe");
  connect(home_, &QPushButton::clicked, this, [this] { driver_.command("$H"); });
  connect(unlock_, &QPushButton::clicked, this, [this] { driver_.command("$X"); });
  // GRBL takes neither $X nor $H after a hard limit until reset; the driver cuts a hot wire first.
  reset_ = Button("reset", "Réinitialiser");
  connect(reset_, &QPushButton::clicked, this, [this] {
    // Lowered along with the reset, so that UpdateControls no longer holds back jogs, homing and a
    // start for a hot wire.
    hot_by_hand_ = false;
    driver_.reset();
    UpdateControls();
  });
  connect(heat_on_, &QPushButton::clicked, this, [this] {
    const double heat = project_.gcode.heat;
    // While this is set ControlsFor refuses jog, home and start, and offers only the button that
    // cuts the heat.
    hot_by_hand_ = true;
    // A heat of zero or less sends a bare M3 without an S word; a positive one is written after S.
    driver_.command(heat > 0 ? Text("M3 S" + wing::GcodeNumber(heat)) : QString("M3"));
    Tell("Fil chauffé pour l'essai : aucun déplacement tant qu'il est chaud.", false);
    UpdateControls();
  });
  connect(heat_off_, &QPushButton::clicked, this, [this] {
    hot_by_hand_ = false;
    driver_.command("M5");
    UpdateControls();
  });
  for (QPushButton* b : {home_, unlock_, reset_, heat_on_, heat_off_}) tools->addWidget(b);
  row->addLayout(tools);
  return box;
}

QWidget* MachineWindow::CreateRun() {
  auto* box = new QGroupBox("Découpe");
  auto* column = new QVBoxLayout(box);
  program_label_ = new QLabel;
  program_label_->setObjectName("programLabel");
  program_label_->setWordWrap(true);
  column->addWidget(program_label_);
  auto* buttons = new QHBoxLayout;
  start_ = Button("start", "&Démarrer");
  pause_ = Button("pause", "&Pause");
  resume_ = Button("resume", "&Reprendre");
  stop_ = Button("stop", "Arrê&ter");
  connect(start_, &QPushButton::clicked, this, [this] { StartAt(1); });
  connect(pause_, &QPushButton::clicked, this, [this] { driver_.pause(); });
  connect(resume_, &QPushButton::clicked, this, [this] { driver_.resume(); });
  connect(stop_, &QPushButton::clicked, this, [this] {
    // One button for two cases: ControlsFor enables it during a run and during a jog, and outside
    // a run the only motion to end is the jog.
    if (running_) {
      driver_.stop();
    } else {
      driver_.jogCancel();
    }
  });
  for (QPushButton* b : {start_, pause_, resume_, stop_}) buttons->addWidget(b);
  column->addLayout(buttons);

  auto* again = new QHBoxLayout;
  from_line_ = new QSpinBox;
  from_line_->setObjectName("fromLine");
  // A single line until SetJob knows the program's length.
  from_line_->setRange(1, 1);
  from_line_->setMinimumWidth(from_line_->fontMetrics().horizontalAdvance("000000") +
                              from_line_->minimumSizeHint().width());
  start_at_ = Button("startAt", "Reprendre à la ligne");
  start_at_->setToolTip(
      "Après une casse du fil : repart de cette ligne du programme si la machine se trouve "
      "à 0,5 mm près de son point de départ");
  connect(start_at_, &QPushButton::clicked, this, [this] { StartAt(from_line_->value()); });
  again->addWidget(start_at_);
  again->addWidget(from_line_);
  again->addStretch(1);
  column->addLayout(again);

  progress_ = new QProgressBar;
  progress_->setObjectName("progress");
  // Thousandths, so the bar moves in steps of a tenth of a percent, finer than the whole percent
  // written on it.
  progress_->setRange(0, 1000);
  progress_->setValue(0);
  progress_->setFormat("%p %");
  times_ = new QLabel;
  times_->setObjectName("times");
  column->addWidget(progress_);
  column->addWidget(times_);
  return box;
}

// Changes the job shown, not a run under way: `program_` and `run_text_` are set by StartAt alone.
// The project does take effect at once, for the tower letters, the wire's faces and the test heat.
void MachineWindow::SetJob(const wing::Project& project, const std::string& gcode,
                           const QString& why) {
  project_ = project;
  gcode_ = gcode;
  no_program_ = why;
  driver_.setTowerAxes(Text(wing::AxisLetters(project.gcode)));
  // Each newline counts as one line: "a\nb\nc\n" gives 3. An empty text gives 0, and the range
  // below still needs at least 1.
  const int lines = static_cast<int>(std::count(gcode.begin(), gcode.end(), '\n'));
  from_line_->setRange(1, std::max(1, lines));
  program_label_->setText(gcode.empty() ? why
                                        : QString("Programme : le G-code de la découpe affichée, "
                                                  "%1 lignes.")
                                              .arg(lines));
  UpdateControls();
}

void MachineWindow::Connect() {
  const QString port = port_->currentText().trimmed();
  if (port.isEmpty()) return Tell("Choisissez un port série ou une adresse tcp:HÔTE:PORT.", true);
  // The flags are set before connectTo, so that a failure reported during the call finds `linked_`
  // true and Closed has the last word on it.
  linked_ = true;
  ready_ = false;
  state_.clear();
  state_label_->setText("connexion...");
  driver_.connectTo(port, baud_->currentData().toInt());
  UpdateControls();
}

void MachineWindow::Disconnect() {
  driver_.disconnectFrom();
  Closed("Machine déconnectée.");
}

// The link is closed: by the user, by a fault, or it never opened.
void MachineWindow::Closed(const QString& text) {
  driver_.disconnectFrom();
  // Read before the next line clears `linked_`. The text Disconnect passes marks a closing the
  // user asked for; any other text on an open link is a problem. The two strings must stay
  // identical.
  const bool problem = linked_ && text != "Machine déconnectée.";
  linked_ = ready_ = running_ = hot_by_hand_ = false;
  state_.clear();
  towers_.reset();
  clock_.stop();
  state_label_->setText("déconnectée");
  for (QLabel* label : positions_) label->setText("—");
  Tell(text, problem);
  // Listeners drop the wire and the marked line, which would otherwise stay where the machine was
  // last seen.
  emit wireMoved(std::nullopt);
  emit lineRunning(-1);
  UpdateControls();
}

// Refuses before it changes the run: a missing program, an unreadable one or a wrong position
// returns with `running_` still false. Only then are the run's text, flag and clock set and the
// driver started.
void MachineWindow::StartAt(int line) {
  if (gcode_.empty()) return Tell(no_program_, true);
  try {
    // ReadProgram throws before the assignment, so a text it can't read leaves the former
    // `program_` in place.
    program_ = machine::ReadProgram(gcode_, wing::AxisLetters(project_.gcode));
  } catch (const Error& e) {
    return Tell(Text(e.what()), true);
  }
  if (line > 1 && towers_) {
    // Said here too, in the window's terms; the driver refuses it all the same.
    const int index = std::min(line, static_cast<int>(program_.lines.size())) - 1;
    const machine::ProgramLine& at = program_.lines[index];
    if (!at.placed || !machine::Near(*towers_, at.start)) {
      return Tell(QString("Reprise à la ligne %1 refusée : la machine n'est pas à 0,5 mm près "
                          "de son point de départ ; rien n'a bougé.")
                      .arg(line),
                  true);
    }
  }
  // Kept so that Status can tell whether the job shown is still the one that runs.
  run_text_ = gcode_;
  running_ = true;
  done_ = line - 1;
  clock_.start();
  driver_.start(program_, line);
  UpdateProgress();
  UpdateControls();
}

void MachineWindow::Jog(int dx, int dy) {
  // Arrow keys get here even when the buttons are disabled, so the same rule is asked again.
  // Passing false for paused changes nothing, as a jog already needs no run.
  if (!ControlsFor({linked_, ready_, running_, false, hot_by_hand_, state_, !gcode_.empty()}).jog)
    return;
  double step = step_->currentData().toDouble();
  // Held: as far as the machine's travel, cancelled on release.
  if (step == kContinuous) step = std::max(project_.machine.travel_x, project_.machine.travel_y);
  const auto which = static_cast<JogTowers>(towers_choice_->checkedId());
  // The direction is -1, 0 or 1: the left arrow with a 10 mm step gives dx -10 and dy 0, and
  // JogLine leaves out the zero.
  driver_.command(Text(JogLine(wing::AxisLetters(project_.gcode), which, dx * step, dy * step,
                               jog_speed_->value())));
}

void MachineWindow::JogReleased() {
  // A fixed step runs to its end after the release; only the continuous one is cut short.
  if (step_->currentData().toDouble() == kContinuous) driver_.jogCancel();
}

void MachineWindow::Status(const QString& state, std::optional<machine::Towers> towers) {
  const machine::Session* session = driver_.session();
  // ControlsFor compares the session's own word with "Idle", "Jog" and "Alarm"; the label shows
  // the signal's text instead.
  state_ = session ? session->state() : "";
  state_label_->setText(state);
  // Replaced even by none, so StartAt doesn't compare a line's start with an old position.
  towers_ = towers;
  if (towers) {
    const QLocale locale;
    const std::string axes = wing::AxisLetters(project_.gcode);
    for (int i = 0; i < 4; ++i)
      positions_[i]->setText(QString(QChar(axes.at(i))) + " " +
                             locale.toString((*towers)[i], 'f', 3));
    emit wireMoved(WireFromTowers(*towers, project_));
    // The panel shows the job's program as it is now: it follows the run while that is it.
    if (running_ && session && gcode_ == run_text_) {
      // RunningLine counts from 1 with 0 for none, the signal from 0 with -1 for none: 5 becomes
      // 4, and 0 becomes -1.
      emit lineRunning(RunningLine(program_, session->last_done(), *towers) - 1);
    }
  }
  UpdateControls();
}

void MachineWindow::UpdateControls() {
  // Pausing is known only to the session, which is null without a link.
  const bool paused = driver_.session() && driver_.session()->paused();
  const MachineControls c =
      ControlsFor({linked_, ready_, running_, paused, hot_by_hand_, state_, !gcode_.empty()});
  port_->setEnabled(c.connect);
  baud_->setEnabled(c.connect);
  connect_->setEnabled(c.connect);
  disconnect_->setEnabled(c.disconnect);
  for (QPushButton* b : jog_) b->setEnabled(c.jog);
  home_->setEnabled(c.home);
  unlock_->setEnabled(c.unlock);
  reset_->setEnabled(c.reset);
  heat_on_->setEnabled(c.heat_on);
  heat_off_->setEnabled(c.heat_off);
  start_->setEnabled(c.start);
  start_at_->setEnabled(c.start);
  pause_->setEnabled(c.pause);
  resume_->setEnabled(c.resume);
  stop_->setEnabled(c.stop);
}

void MachineWindow::UpdateProgress() {
  const machine::Progress p = machine::ProgressAt(program_, done_);
  // Both casts cut off: a share of 0.4567 sets the bar to 456 and the text to "45 %".
  progress_->setValue(static_cast<int>(p.share * 1000));
  progress_->setFormat(QString("%1 %").arg(static_cast<int>(p.share * 100)));
  times_->setText(QString("ligne %1/%2    écoulé %3    reste %4")
                      .arg(done_)
                      .arg(program_.lines.size())
                      .arg(Text(machine::DurationText(driver_.elapsed())))
                      .arg(Text(machine::DurationText(p.remaining))));
}

void MachineWindow::Tell(const QString& text, bool problem) {
  // An empty text is dropped, so a job without a program and without a reason gives no message.
  if (!text.isEmpty()) emit message(text, problem);
}

void MachineWindow::keyPressEvent(QKeyEvent* event) {
  // A held key repeats its press; taking only the first makes one jog of it, not a string of them.
  if (event->isAutoRepeat()) return event->accept();
  switch (event->key()) {
    case Qt::Key_Left:
      return Jog(-1, 0);
    case Qt::Key_Right:
      return Jog(1, 0);
    case Qt::Key_Up:
      return Jog(0, 1);
    case Qt::Key_Down:
      return Jog(0, -1);
    default:
      QWidget::keyPressEvent(event);
  }
}

void MachineWindow::keyReleaseEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
    // The repeats of a held key bring releases too; acting on those would cancel a continuous jog
    // with the key still down.
    if (!event->isAutoRepeat()) JogReleased();
    return event->accept();
  }
  QWidget::keyReleaseEvent(event);
}

void MachineWindow::closeEvent(QCloseEvent* event) {
  // The window hides; the link and a run go on, the designer's picture still follows them.
  event->accept();
}

}  // namespace filtrac::aile
