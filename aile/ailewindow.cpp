/*
 * Ties the wing designer's views, engine, undo history and project file to one ProjectModel. An
 * edit from the panel or the planform becomes an undo step on the model, whose change signal
 * refreshes both and starts the engine. The finished job comes back through JobDone, which hands
 * it to the views, the simulation, the machine window and the G-code panel, then runs an export
 * that was waiting. job_ stays null until the first result, so code that can run earlier tests it.
 * Failures() decides both whether a program is shown and whether a file may be exported.
 */
#include "aile/ailewindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "aile/advice.h"
#include "aile/colours.h"
#include "aile/coreview.h"
#include "aile/gcodepanel.h"
#include "aile/machinewindow.h"
#include "aile/menukeys.h"
#include "aile/nacadialog.h"
#include "aile/parameterpanel.h"
#include "aile/planformview.h"
#include "aile/projectchange.h"
#include "aile/projectpaths.h"
#include "aile/wingview.h"
#include "errors/error.h"
#include "shell/errorbox.h"
#include "wing/gcode.h"
#include "wing/naca.h"
#include "wing/planform.h"
#include "wing/projectfile.h"
#include "wing/schema.h"
#include "wing/timing.h"
#include "wing/writers.h"

namespace filtrac::aile {

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = "Filtrac Aile";
constexpr int kRecentCount = 8;
// This and the next names are those under which QSettings keeps the recent list and the layout
// between runs; after a renaming the stored values are no longer found and the defaults apply.
constexpr const char* kRecentKey = "recentProjects";
constexpr const char* kGeometryKey = "window/geometry";
constexpr const char* kColumnsKey = "window/columns";
constexpr const char* kRowsKey = "window/rows";
constexpr const char* kProgramKey = "window/program";
// New projects get the desktop's name for wing projects; any TOML file opens.
const QString kProjectFilter = "Projets d'aile (*.filtrac.toml *.toml);;Tous les fichiers (*)";
const QString kProfileFilter =
    "Profils (*.dat *.txt *.cut *.csv);;Profils d'aile (*.dat);;Fichiers cut (*.cut);;"
    "Listes x y (*.txt *.csv);;Tous les fichiers (*)";

// Goes through UTF-16, which std::filesystem converts itself, so that an accented file name
// doesn't depend on the platform's narrow character set.
fs::path FilePath(const QString& file) {
  return fs::path(file.toStdU16String());
}

QString Text(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// An engine message as the window shows it: fields named as the panel names them, numbers in
// the desktop's decimal separator.
QString ShownMessage(const std::string& message) {
  // The separator is read from the locale at each call and passed on as one char: with a comma,
  // "12.5 mm" shows as "12,5 mm".
  return Text(AsTheWindowShowsIt(message, QLocale().decimalPoint().at(0).toLatin1()));
}

}  // namespace

AileWindow::AileWindow(QWidget* parent) : QMainWindow(parent), chooser_(new FileChooser) {
  setObjectName("AileWindow");

  panel_ = new ParameterPanel;
  // The panel asks for a profile through these two callbacks and gets the field's new text back;
  // an empty string means that the user cancelled.
  panel_->chooseFile = [this](const wing::Key& key) { return ChooseProfile(key.section); };
  panel_->chooseBuiltIn = [this](const wing::Key& key) {
    const wing::FaceSettings& face = QString(key.section) == "tip" ? project().tip : project().root;
    NacaDialog dialog(QString::fromStdString(face.profile), this);
    return dialog.exec() == QDialog::Accepted ? dialog.profile() : QString();
  };
  connect(panel_, &ParameterPanel::edited, this, &AileWindow::Edited);
  // Refreshes the status without an engine run, since Failures() takes the unread fields straight
  // from the panel. Before the first job there is no status to draw.
  connect(panel_, &ParameterPanel::unreadChanged, this, [this] {
    if (job_) ShowStatus();
  });
  scroll_ = new QScrollArea;
  scroll_->setWidget(panel_);
  scroll_->setWidgetResizable(true);
  scroll_->setMinimumWidth(panel_->sizeHint().width() + 24);

  view_ = new WingView;
  view_->setObjectName("picture");
  simulation_ = new SimulationBar;
  connect(simulation_, &SimulationBar::timeChanged, this, &AileWindow::SetSimulationTime);
  auto* picture = new QWidget;
  auto* column = new QVBoxLayout(picture);
  column->setContentsMargins(0, 0, 0, 0);
  core_view_ = new CoreView;
  core_view_->setObjectName("core");
  auto* views = new QTabWidget;
  views->setObjectName("views");
  views->addTab(view_, "Découpe");
  views->addTab(core_view_, "Noyau en 3D");
  planform_ = new PlanformView;
  planform_->setObjectName("planform");
  connect(planform_, &PlanformView::edited, this, &AileWindow::Edited);
  views->addTab(planform_, "Plan de l'aile");
  gcode_ = new GcodePanel;
  gcode_->setMinimumWidth(60);
  program_ = new QSplitter;
  program_->setObjectName("program");
  program_->addWidget(views);
  program_->addWidget(gcode_);
  program_->setStretchFactor(0, 3);
  program_->setStretchFactor(1, 0);  // the window's growth goes to the picture
  program_->setCollapsible(0, false);
  column->addWidget(program_, 1);
  column->addWidget(simulation_);

  rows_ = new QSplitter(Qt::Vertical);
  rows_->setObjectName("rows");
  rows_->addWidget(picture);
  rows_->addWidget(CreateStatusArea());
  rows_->setStretchFactor(0, 1);
  rows_->setCollapsible(0, false);
  columns_ = new QSplitter;
  columns_->setObjectName("columns");
  columns_->addWidget(scroll_);
  columns_->addWidget(rows_);
  columns_->setStretchFactor(1, 1);
  columns_->setCollapsible(1, false);
  setCentralWidget(columns_);

  machine_ = new MachineWindow(this);
  connect(machine_, &MachineWindow::wireMoved, this, &AileWindow::SetMachineWire);
  connect(machine_, &MachineWindow::lineRunning, gcode_, &GcodePanel::SetCurrentLine);
  connect(machine_, &MachineWindow::message, this, &AileWindow::MachineMessage);

  CreateMenus();
  // These connections come before the first ProjectChanged() below, as the result of the engine
  // run it starts reaches the window through this signal.
  connect(&engine_, &EngineRunner::finished, this, &AileWindow::JobDone);
  connect(&model_, &ProjectModel::changed, this, &AileWindow::ProjectChanged);
  connect(&model_, &ProjectModel::moved, this, &AileWindow::ProjectMoved);
  // The history's clean state drives the title's modified mark, so undoing back to the saved step
  // clears the mark without a save.
  connect(&undo_, &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });

  // Asked before the engine starts, so that the request is in place when the first job arrives.
  view_->FitNextJob();
  ProjectChanged();
  UpdateTitle();
  RestoreLayout();
}

AileWindow::~AileWindow() = default;

void AileWindow::CreateMenus() {
  // Makes one menu entry; an empty key sequence leaves it without a shortcut. The slot may be a
  // lambda or a member function, since connect() takes either with this window as its context.
  const auto add = [this](QMenu* menu, const char* name, const QString& text,
                          const QKeySequence& keys, auto slot) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    if (!keys.isEmpty()) action->setShortcut(keys);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };

  QMenu* file = menuBar()->addMenu("&Fichier");
  add(file, "nouveau", "&Nouveau", QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
    if (!MaybeSave()) return;
    // The name and the history are emptied before the model is replaced: the old steps belong to
    // the old project, and undoing one would bring its values back into the new one. UpdateTitle()
    // is called as well, because a history that was already clean sends no cleanChanged.
    file_.clear();
    undo_.clear();
    view_->FitNextJob();
    model_.Set(wing::Project{});
    UpdateTitle();
  });
  add(file, "ouvrir", "&Ouvrir...", QKeySequence(Qt::CTRL | Qt::Key_O), &AileWindow::Open);
  recent_ = file->addMenu("Ouvrir &récent");
  recent_->setObjectName("recent");
  // Filled each time it opens, as opening and saving projects change the stored list.
  connect(recent_, &QMenu::aboutToShow, this, &AileWindow::FillRecentMenu);
  add(file, "enregistrer", "&Enregistrer", QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Save(); });
  add(file, "enregistrerSous", "Enregistrer &sous...",
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { SaveAs(); });
  file->addSeparator();
  add(file, "exporterGcode", "Exporter &G-code...", QKeySequence(Qt::CTRL | Qt::Key_E),
      [this] { ExportJob(Export::kGcode); });
  add(file, "exporterCut", "Exporter fichier &cut...",
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E), [this] { ExportJob(Export::kCut); });
  add(file, "exporterSvg", "Exporter &image SVG...", QKeySequence(),
      [this] { ExportJob(Export::kSvg); });
  file->addSeparator();
  add(file, "quitter", "&Quitter", QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

  QMenu* edit = menuBar()->addMenu("É&dition");
  QAction* undo = undo_.createUndoAction(this, "Annuler");
  undo->setObjectName("annuler");
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  QAction* redo = undo_.createRedoAction(this, "Rétablir");
  redo->setObjectName("retablir");
  redo->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  edit->addAction(undo);
  edit->addAction(redo);
  new MenuKeys(*this, *undo, *redo, [this] { panel_->TakeTyped(); });

  QMenu* show = menuBar()->addMenu("&Affichage");
  add(show, "ajuster", "&Ajuster à la fenêtre", QKeySequence(Qt::CTRL | Qt::Key_0),
      [this] { view_->Fit(); });
  QAction* zoom_in = add(show, "zoomAvant", "Zoom a&vant", QKeySequence(Qt::CTRL | Qt::Key_Plus),
                         [this] { view_->ZoomBy(1.25); });
  // Replaces the single shortcut given by add(). Ctrl+= serves keyboards on which the plus sign
  // needs Shift.
  zoom_in->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  // The factor is the inverse of the zoom in, 0.8, so that one step each way multiplies to 1.
  add(show, "zoomArriere", "Zoom a&rrière", QKeySequence(Qt::CTRL | Qt::Key_Minus),
      [this] { view_->ZoomBy(1 / 1.25); });
  show->addSeparator();
  add(show, "simuler", "&Lecture / pause de la simulation", QKeySequence(Qt::Key_F5),
      [this] { simulation_->TogglePlay(); });

  QMenu* machine = menuBar()->addMenu("&Machine");
  add(machine, "machine", "&Piloter la machine...", QKeySequence(Qt::CTRL | Qt::Key_M), [this] {
    machine_->show();
    machine_->raise();
    machine_->activateWindow();
  });

  QMenu* help = menuBar()->addMenu("Ai&de");
  add(help, "aide", "&Utilisation", QKeySequence(Qt::Key_F1), [this] {
    QMessageBox::information(
        this, kTitle,
        "Réglez la machine, le bloc, les deux profils et la découpe dans le panneau de gauche ; "
        "l'image suit chaque changement.\n\n"
        "Image : molette pour zoomer, glisser pour déplacer, double clic pour ajuster.\n"
        "Simulation : le curseur ou le bouton Lecture (F5) déplacent le fil en temps réel.\n"
        "Machine (Ctrl+M) : découpe la pièce affichée sur un contrôleur GRBL ; la pause et "
        "l'arrêt coupent le fil.\n\n"
        "Les problèmes de la découpe s'affichent sous l'image, avec le paramètre à changer ; "
        "tant qu'il en reste, rien n'est exporté.");
  });
  add(help, "aPropos", "À &propos de Filtrac Aile", QKeySequence(), [this] {
    QMessageBox::about(this, "À propos de Filtrac Aile",
                       "Filtrac Aile : la découpe d'un panneau d'aile au fil chaud, sur une "
                       "machine à quatre axes.\nLes projets sont ceux de filtrac-wing ; les "
                       "exports sont les siens, octet pour octet.");
  });
}

QWidget* AileWindow::CreateStatusArea() {
  auto* area = new QWidget;
  auto* column = new QVBoxLayout(area);
  column->setContentsMargins(6, 2, 6, 6);
  summary_ = new QLabel;
  summary_->setObjectName("summary");
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  failures_ = new QListWidget;
  failures_->setObjectName("failures");
  // The summary's height is fixed (two lines, wrapped, so that a long one never widens the
  // window) and the list's is the splitter's: a change of the texts never resizes the picture.
  summary_->setWordWrap(true);
  summary_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // With a font 16 pixels high this gives 2 * 16 + 4 = 36 pixels, and the list below gets at least
  // 2 * 16 + 8 = 40.
  summary_->setFixedHeight(2 * summary_->fontMetrics().height() + 4);
  failures_->setMinimumHeight(2 * failures_->fontMetrics().height() + 8);
  failures_->setWordWrap(true);
  column->addWidget(summary_);
  column->addWidget(failures_);
  // A click on a failure goes to the field it names.
  connect(failures_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // ShowStatus() stores the field's object name in the item. The machine's messages and the line
    // for no problem carry none, so a click on them does nothing; a name that finds no widget in
    // the panel is ignored too.
    const QString name = item->data(Qt::UserRole).toString();
    if (name.isEmpty()) return;
    QWidget* field = panel_->findChild<QWidget*>(name);
    if (field == nullptr) return;
    scroll_->ensureWidgetVisible(field);
    field->setFocus(Qt::OtherFocusReason);
  });
  return area;
}

// push() calls the new step's redo() at once, so the first application of an edit and a later redo
// go through the same code and the model isn't set here.
void AileWindow::Edited(const wing::Project& after, const QString& what) {
  undo_.push(new ProjectChange(model_, after, what));
}

// job_ keeps the previous result until JobDone() replaces it, so busy() has to be asked before the
// job is taken for that of the present project.
void AileWindow::ProjectChanged() {
  panel_->Show(project());
  planform_->Show(project());
  engine_.Run(project());
}

void AileWindow::ProjectMoved() {
  panel_->Show(project());
  planform_->Show(project());
  // The job shown is still the moved project's, profiles and values alike, unless the engine
  // is still on it: only the way its profiles are named changes.
  if (job_ && !engine_.busy()) {
    // The job is shared as const, and an export waiting in its file dialog may still hold it, so a
    // copy is changed instead. Just the project in the copy is replaced; the moves and the
    // failures stay.
    auto moved = std::make_shared<wing::Job>(*job_);
    // A planform's panel ran with its faces from the stations.
    moved->project = project().stations.empty() ? project() : wing::PanelProject(project());
    job_ = moved;
    view_->SetJob(job_);
  } else {
    // With no job yet, or with the engine busy on the project as it was before the move, a run
    // with the new paths is needed.
    engine_.Run(project());
  }
}

// The order matters: job_ is set first because Failures(), ShowStatus() and SetSimulationTime()
// read it, and the timeline is rebuilt before the simulation gets its duration, since a change of
// time looks the wire up in it.
void AileWindow::JobDone(std::shared_ptr<const wing::Job> job) {
  job_ = std::move(job);
  panel_->ShowProfileNames(Text(job_->root ? job_->root->name : ""),
                           Text(job_->tip ? job_->tip->name : ""));
  timeline_ = std::make_unique<Timeline>(job_->result.moves);
  view_->SetJob(job_);
  core_view_->SetJob(job_);
  if (Failures().empty()) {
    // One program text goes to both the machine and the panel, so that the line the machine
    // reports is the line shown there. move_lines can be moved out because the program isn't used
    // after that.
    wing::GcodeProgram program =
        wing::Gcode(job_->result, job_->project, ExportTitle().toStdString());
    machine_->SetJob(job_->project, program.text);
    gcode_->SetProgram(Text(program.text), std::move(program.move_lines));
  } else {
    machine_->SetJob(job_->project, "", "Pas de programme tant que la découpe a des problèmes.");
    gcode_->SetNoProgram("(pas de G-code tant que la découpe a des problèmes)");
  }
  simulation_->SetDuration(timeline_->duration());
  ShowStatus();
  // exchange() empties the request before ExportJob() runs: the file dialog there handles events,
  // and another job finishing meanwhile would otherwise find the request again and export a second
  // time.
  if (const std::optional<Export> kind = std::exchange(waiting_export_, std::nullopt))
    ExportJob(*kind);
}

// Rebuilds the whole area from job_, the panel's unread fields and the kept machine messages. It
// reads job_ without a test, so each caller makes sure that there is one. The list's order is the
// failures, the slowdown note, the line for no problem, then the machine.
void AileWindow::ShowStatus() {
  const QLocale locale;
  const wing::WingResult& r = job_->result;
  if (r.moves.empty()) {
    summary_->setText("Pas de découpe : corrigez d'abord ce qui suit.");
  } else {
    const JobSummary s = Summarise(r.moves);
    // Speeds go through the locale for its decimal sign: the fastest with two decimals, the limit
    // with at most six significant digits, so that a limit of 12.5 doesn't get trailing zeros.
    summary_->setText(QString("Durée de la découpe : %1 (dont déplacements rapides : %2)    "
                              "Mouvements : %3    Tour la plus rapide : %4 mm/s (au plus %5)")
                          .arg(Text(DurationText(s.duration)))
                          .arg(Text(DurationText(s.rapid_duration)))
                          .arg(s.moves)
                          .arg(locale.toString(s.fastest_tower_speed, 'f', 2))
                          .arg(locale.toString(job_->project.machine.max_tower_speed, 'g', 6)));
  }
  summary_->setToolTip(summary_->text());
  failures_->clear();
  const std::vector<wing::Failure> failures = Failures();
  for (const wing::Failure& failure : failures) {
    const std::vector<const wing::Key*> keys = KeysToChange(failure);
    QString text = ShownMessage(failure.message);
    if (!keys.empty()) text += " — " + Text(AdviceText(keys));
    auto* item = new QListWidgetItem(text, failures_);
    item->setForeground(ProblemColour(palette()));
    // KeysToChange() gives nothing for a failure without a key, so failure.key can be read inside
    // this branch. Items count from 0 and the fields' names from 1, so item 1 adds "2." to the
    // name. The click goes to the first key to try: a failure of the machine's max_tower_speed
    // leads to "cut.speed".
    if (!keys.empty()) {
      // A spar's key is its own spar's field: "spar.2.width".
      const QString spar =
          failure.key->item ? QString::number(*failure.key->item + 1) + '.' : QString();
      item->setData(Qt::UserRole, QString(keys.front()->section) + '.' + spar + keys.front()->key);
      item->setToolTip("Cliquer pour aller au paramètre");
    }
  }
  // The moves slowed for the towers: no problem, but a longer cut.
  if (const std::string slowed = wing::SlowdownText(wing::SlowedMoves(job_->result.moves));
      !slowed.empty()) {
    auto* item = new QListWidgetItem(ShownMessage(slowed), failures_);
    item->setData(Qt::UserRole, QString("cut.slow_down"));
    item->setToolTip("Cliquer pour aller au paramètre");
  }
  // Tests the failures alone: the slowdown note may stand above this line, as slowed moves don't
  // prevent an export.
  if (failures.empty()) failures_->addItem("Aucun problème : la découpe peut être exportée.");
  for (const auto& [text, problem] : machine_messages_) {
    auto* item = new QListWidgetItem("Machine : " + text, failures_);
    if (problem) item->setForeground(ProblemColour(palette()));
  }
  if (!machine_messages_.empty()) failures_->scrollToBottom();  // the machine's latest in view
}

void AileWindow::MachineMessage(const QString& text, bool problem) {
  constexpr size_t kKept = 12;
  machine_messages_.emplace_back(text, problem);
  // A thirteenth message drops the oldest, which is at the front. Before the first job a message
  // is just stored, and the first ShowStatus() lists it.
  if (machine_messages_.size() > kKept) machine_messages_.erase(machine_messages_.begin());
  if (job_) ShowStatus();
}

void AileWindow::SetMachineWire(const std::optional<WireAt>& wire) {
  // The flag changes before SetSimulationTime() is called, as that function returns at once while
  // it is true; otherwise the machine's last wire would stay in the picture after the link ends.
  machine_wire_ = wire.has_value();
  if (!wire) return SetSimulationTime(simulation_->time());
  view_->SetWire(wire);
  core_view_->SetWire(wire);
}

std::vector<wing::Failure> AileWindow::Failures() const {
  // An unread field counts like a failure of the job, so a job without failures of its own can
  // still be kept from export.
  std::vector<wing::Failure> failures = panel_->Unread();
  if (job_)
    failures.insert(failures.end(), job_->result.failures.begin(), job_->result.failures.end());
  return failures;
}

void AileWindow::SetSimulationTime(double seconds) {
  if (machine_wire_) return;  // the machine's wire is the one shown while it is linked
  std::optional<WireAt> wire;
  // Without moves the wire stays empty; the views still get it, so that they don't keep the wire
  // of an earlier job, and the G-code panel gets move 0.
  if (timeline_ && job_ && !job_->result.moves.empty()) wire = timeline_->At(seconds);
  view_->SetWire(wire);
  core_view_->SetWire(wire);
  gcode_->ShowMove(wire ? wire->move : 0);
}

// This goes into the exported text, so it is the bare file name: the folder the project lies in
// doesn't change the export.
QString AileWindow::ExportTitle() const {
  return file_.isEmpty() ? "sans-titre.toml" : QFileInfo(file_).fileName();
}

void AileWindow::RestoreLayout() {
  const QSettings settings;
  // At a first start the stored value is an empty array, for which restoreGeometry() gives false;
  // the splitters' restoreState() calls below tell that case in the same way.
  if (!restoreGeometry(settings.value(kGeometryKey).toByteArray())) {
    // The size the window is laid out for, or the screen's whole available area when that
    // does not fit in it (a frame's room kept).
    const QSize wanted(1200, 800);
    const QRect screen = this->screen()->availableGeometry();
    const QSize room = screen.size() - QSize(16, 48);
    // With 1366 by 728 pixels available the room is 1350 by 680, so the window opens at 1200 by
    // 680; a larger screen gives the full 1200 by 800.
    resize(wanted.boundedTo(room));
    move(screen.center() - rect().center());
  }
  // At the first start the picture takes most of the room: the status a few lines, the
  // G-code the width of a whole line.
  columns_->restoreState(settings.value(kColumnsKey).toByteArray());
  // With text 16 pixels high the status gets 6 * 16 + 24 = 120 against 600 for the picture; the
  // splitter scales both to the height it has.
  if (!rows_->restoreState(settings.value(kRowsKey).toByteArray()))
    rows_->setSizes({600, 6 * fontMetrics().height() + 24});
  if (!program_->restoreState(settings.value(kProgramKey).toByteArray())) {
    // The panel shows a whole line with its feed (margins and a vertical scroll bar beside);
    // the picture keeps the rest, and at least twice as much.
    const int line = gcode_->fontMetrics().horizontalAdvance(
                         "G1 X123.456 Y123.456 Z123.456 A123.456 F12345.678") +
                     2 * gcode_->frameWidth() + 2 * int(gcode_->document()->documentMargin()) +
                     gcode_->verticalScrollBar()->sizeHint().width() + 8;
    program_->setSizes({2 * line, line});
  }
}

void AileWindow::SaveLayout() const {
  QSettings settings;
  settings.setValue(kGeometryKey, saveGeometry());
  settings.setValue(kColumnsKey, columns_->saveState());
  settings.setValue(kRowsKey, rows_->saveState());
  settings.setValue(kProgramKey, program_->saveState());
}

QString AileWindow::ProjectName() const {
  return file_.isEmpty() ? "sans titre" : QFileInfo(file_).fileName();
}

// Qt shows "[*]" as the modified mark or as nothing, depending on setWindowModified(), so the
// placeholder has to stay in the title.
void AileWindow::UpdateTitle() {
  setWindowTitle(QString(kTitle) + " - " + ProjectName() + "[*]");
  setWindowModified(!undo_.isClean());
}

QString AileWindow::ChooseProfile(const QString& section) {
  const wing::FaceSettings& face = section == "tip" ? project().tip : project().root;
  QString start = project().folder.empty()
                      ? QDir::currentPath()
                      : QString::fromStdU16String(project().folder.u16string());
  // The dialog starts at the present profile's file when there is one, else in the project's
  // folder, else in the current directory. A built-in profile has no file, so its name must not be
  // made into a path.
  if (!face.profile.empty() && !wing::IsBuiltInProfile(face.profile))
    start = QString::fromStdU16String(wing::ProfilePath(project(), face).u16string());
  const QString title = section == "tip"            ? "Profil du saumon"
                        : section == "wing.station" ? "Profil de la station"
                                                    : "Profil de l'emplanture";
  const QString file = chooser_->OpenFile(this, title, start, kProfileFilter);
  if (file.isEmpty()) return {};
  return Text(PathInFolder(FilePath(file), project().folder));
}

bool AileWindow::OpenProject(const QString& file) {
  try {
    // Loaded before anything changes: if LoadProject() throws, the file name, the history and the
    // model are still those of the old project. From here on the order is that of a new project,
    // with the name and history settled before the model is set.
    wing::Project opened = wing::LoadProject(fs::absolute(FilePath(file)));
    file_ = QFileInfo(file).absoluteFilePath();
    undo_.clear();
    view_->FitNextJob();
    model_.Set(opened);
    UpdateTitle();
    RememberRecent(file_);
    return true;
  } catch (const Error& e) {
    ShowErrorBox(Text(e.what()));
    return false;
  }
}

void AileWindow::Open() {
  if (!MaybeSave()) return;
  const QString start = file_.isEmpty() ? QDir::currentPath() : QFileInfo(file_).absolutePath();
  const QString file = chooser_->OpenFile(this, "Ouvrir un projet", start, kProjectFilter);
  if (!file.isEmpty()) OpenProject(file);
}

void AileWindow::OpenRecent(const QString& file) {
  if (!MaybeSave()) return;
  // An entry is forgotten just when opening fails and its file is gone; a file that exists but
  // cannot be read stays listed, to be tried again once corrected.
  if (!OpenProject(file) && !QFileInfo::exists(file)) {
    QSettings settings;
    QStringList recent = settings.value(kRecentKey).toStringList();
    recent.removeAll(file);
    settings.setValue(kRecentKey, recent);
  }
}

void AileWindow::RememberRecent(const QString& file) {
  QSettings settings;
  QStringList recent = settings.value(kRecentKey).toStringList();
  // Removing the file first keeps it from being listed twice: opening the third of five entries
  // moves it to the top and leaves five.
  recent.removeAll(file);
  recent.prepend(file);
  while (recent.size() > kRecentCount) recent.removeLast();
  settings.setValue(kRecentKey, recent);
}

void AileWindow::FillRecentMenu() {
  recent_->clear();
  const QStringList recent = QSettings().value(kRecentKey).toStringList();
  for (const QString& file : recent) {
    QAction* action = recent_->addAction(QFileInfo(file).fileName());
    action->setToolTip(file);
    // The lambda copies the file name, since the list it comes from ends with this function while
    // the action lives until the menu is next cleared.
    connect(action, &QAction::triggered, this, [this, file] { OpenRecent(file); });
  }
  if (recent.isEmpty()) recent_->addAction("(aucun)")->setEnabled(false);
}

bool AileWindow::Save() {
  return file_.isEmpty() ? SaveAs() : SaveTo(file_);
}

bool AileWindow::SaveAs() {
  const QString start = file_.isEmpty() ? QDir::current().filePath("aile.filtrac.toml")
                                        : QFileInfo(file_).absoluteFilePath();
  const QString file =
      chooser_->SaveFile(this, "Enregistrer le projet", start, kProjectFilter, "filtrac.toml");
  // A cancelled dialog gives false, which passes through Save() to MaybeSave() and so also stops
  // the closing or opening that asked for the save.
  return !file.isEmpty() && SaveTo(file);
}

bool AileWindow::SaveTo(const QString& file) {
  const QString absolute = QFileInfo(file).absoluteFilePath();
  const fs::path path = FilePath(absolute);
  try {
    // Works on a copy moved to the new folder, so that a failed write leaves the model, the file
    // name and the history as they were. The copy takes the written text as its source_text, so
    // that the model and the file agree after Move().
    wing::Project saved = MovedTo(project(), path.parent_path());
    saved.source_text = wing::ProjectText(saved);
    wing::WriteOutputFile(path, saved.source_text, wing::JobInputs(saved));
    model_.Move(saved);
  } catch (const Error& e) {
    ShowErrorBox(Text(e.what()));
    return false;
  }
  file_ = absolute;
  // The steps are kept and the present one becomes the clean one: undo still works after a save,
  // and then marks the project as modified. The title is updated explicitly because the name can
  // change while the history stays clean.
  undo_.setClean();
  UpdateTitle();
  RememberRecent(file_);
  return true;
}

void AileWindow::ExportJob(Export kind) {
  if (busy()) {
    // A later request replaces the one waiting, so at most one export follows the job. JobDone()
    // calls this function again with it.
    waiting_export_ = kind;
    return;
  }
  // The same job as the command's for the project as it is now: the one shown, kept here
  // through the file question.
  const std::shared_ptr<const wing::Job> shown = job_;
  const wing::Job& job = *shown;
  const wing::WingResult& result = job.result;
  const std::vector<wing::Failure> failures = Failures();
  if (!failures.empty()) {
    QStringList lines;
    for (const wing::Failure& failure : failures) lines << "- " + ShownMessage(failure.message);
    ShowErrorBox("Rien n'est exporté tant que la découpe a des problèmes :\n" + lines.join('\n') +
                 "\n(voir sous l'image)");
    return;
  }
  const QString title = ExportTitle();
  const QString folder = file_.isEmpty() ? QDir::currentPath() : QFileInfo(file_).absolutePath();
  QString caption, filter, suffix;
  switch (kind) {
    case Export::kGcode:
      caption = "Exporter le G-code";
      filter = "G-code (*.gcode *.nc *.ngc);;Tous les fichiers (*)";
      suffix = "gcode";
      break;
    case Export::kCut:
      caption = "Exporter le fichier cut";
      filter = "Fichiers cut (*.cut);;Tous les fichiers (*)";
      suffix = "cut";
      break;
    case Export::kSvg:
      caption = "Exporter l'image SVG";
      filter = "Images SVG (*.svg);;Tous les fichiers (*)";
      suffix = "svg";
      break;
  }
  const QString name = Text(ExportName(FilePath(file_), suffix.toStdString()));
  const QString file =
      chooser_->SaveFile(this, caption, QDir(folder).filePath(name), filter, suffix);
  if (file.isEmpty()) return;
  try {
    // The text is made after the file is chosen, from the job's own project and not the model's,
    // so that the moves and the settings written with them belong together. An Error from making
    // the text or from writing it ends in the same box.
    std::string text;
    switch (kind) {
      case Export::kGcode:
        text = wing::GcodeText(result, job.project, title.toStdString());
        break;
      case Export::kCut:
        text = wing::CutText(result, job.project, wing::SystemDecimalSeparator());
        break;
      case Export::kSvg:
        text = wing::SvgText(result, job.project);
        break;
    }
    wing::WriteOutputFile(
        FilePath(file), text,
        wing::JobInputs(job.project, file_.isEmpty() ? fs::path() : FilePath(file_)));
  } catch (const Error& e) {
    ShowErrorBox(Text(e.what()));
  }
}

// True means that the caller may drop the present project: nothing was unsaved, it has been saved,
// or the user gave the changes up. A save that fails or is cancelled gives false, like Cancel
// itself.
bool AileWindow::MaybeSave() {
  if (undo_.isClean()) return true;
  QMessageBox box(QMessageBox::Question, kTitle,
                  "Le projet « " + ProjectName() +
                      " » a des modifications non enregistrées.\n"
                      "Les enregistrer ?",
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  box.setObjectName("unsaved");
  box.setDefaultButton(QMessageBox::Save);
  switch (box.exec()) {
    case QMessageBox::Save:
      return Save();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

// The list's items keep the colour they were made with, so they are made again when the palette
// changes; before the first job there are none to renew.
void AileWindow::changeEvent(QEvent* event) {
  // The problems' colour is the palette's.
  if (event->type() == QEvent::PaletteChange && job_) ShowStatus();
  QMainWindow::changeEvent(event);
}

// Quitting during a cut stops it: asked first.
bool AileWindow::MaybeStopCut() {
  if (!machine_->running()) return true;
  QMessageBox box(QMessageBox::Question, kTitle,
                  "Une découpe est en cours sur la machine.\n"
                  "Quitter l'arrête : le fil est coupé et le contrôleur réinitialisé.",
                  QMessageBox::Cancel, this);
  box.setObjectName("cutRunning");
  // A button added by its text has no standard code for exec() to return, so the clicked button is
  // compared instead. Cancel and Escape don't match it and keep the window open.
  const QAbstractButton* stop = box.addButton("Arrêter et quitter", QMessageBox::DestructiveRole);
  box.setDefaultButton(QMessageBox::Cancel);
  box.exec();
  return box.clickedButton() == stop;
}

void AileWindow::closeEvent(QCloseEvent* event) {
  // The cut is asked about first, but agreeing doesn't stop it yet: if the question about saving
  // is then cancelled, the window stays and the cut goes on. The steps inside run just when both
  // answers allow the closing.
  if (MaybeStopCut() && MaybeSave()) {
    if (simulation_->playing()) simulation_->TogglePlay();
    SaveLayout();
    // Dropped so that a job which still arrives cannot open a file dialog for a window that is
    // closing.
    waiting_export_.reset();
    engine_.Stop();                       // the window goes at once, whatever the engine was doing
    machine_->driver().disconnectFrom();  // holds and resets a controller still cutting
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace filtrac::aile
