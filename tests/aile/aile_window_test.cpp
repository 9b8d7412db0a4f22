// The wing designer's window on the offscreen platform, driven by real key and mouse events:
// opening the sample, editing with undo, the picture, the simulation, the status and its
// refused exports, the unsaved-changes question, and exports compared byte for byte with
// filtrac-wing run as a program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>

#include "../wing/wingtest.h"
#include "aile/ailewindow.h"
#include "aile/colours.h"
#include "aile/coreview.h"
#include "aile/gcodepanel.h"
#include "aile/nacadialog.h"
#include "aile/planformview.h"
#include "aile/projectchange.h"
#include "aile/projectmodel.h"
#include "aile/simulationbar.h"
#include "aile/wingview.h"
#include "errors/error.h"
#include "tests/eventually.h"
#include "tests/menuclick.h"
#include "tests/qtprint.h"
#include "wing/gcode.h"
#include "wing/projectfile.h"
#include "wing/schema.h"
#include "wing/timing.h"

namespace filtrac::aile {
namespace {

using testing::ChooseFromMenuBar;

// Answers the window's file questions from a list, as a user picking files would; an empty
// list cancels. A save question's proposed name and suffix are kept: "aile.gcode .gcode".
class ListedChooser : public FileChooser {
 public:
  ListedChooser(std::deque<QString>& answers, QStringList& titles, QStringList& proposed)
      : answers_(answers), titles_(titles), proposed_(proposed) {}
  QString OpenFile(QWidget*, const QString& title, const QString&, const QString&) override {
    return Next(title);
  }
  QString SaveFile(QWidget*, const QString& title, const QString& start, const QString&,
                   const QString& suffix) override {
    proposed_ << QFileInfo(start).fileName() + " ." + suffix;
    return Next(title);
  }

 private:
  QString Next(const QString& title) {
    titles_ << title;
    if (answers_.empty()) return {};
    const QString answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  std::deque<QString>& answers_;
  QStringList& titles_;
  QStringList& proposed_;
};

QByteArray Read(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Write(const QString& file, const QByteArray& bytes) {
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

class AileWindowTest : public ::testing::Test {
 protected:
  AileWindowTest() {
    // The recent projects go to the test's folder, never the user's settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath("config"));
    QFile::copy(QString(FILTRAC_EXAMPLES) + "/wing.filtrac.toml", path("wing.toml"));
    for (const char* name : {"naca2412.dat", "naca0012.dat"})
      QFile::copy(QString(FILTRAC_EXAMPLES) + '/' + name, path(name));
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [this] { AnswerBoxes(); });
    answerer.start();
    NewWindow();
  }

  // A window of its own, as at the program's start.
  void NewWindow() {
    if (window) window->undoStack().setClean();
    window = std::make_unique<AileWindow>();
    window->SetFileChooser(std::make_unique<ListedChooser>(answers, asked, proposed));
    window->resize(1100, 760);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    WaitForJob();
  }
  ~AileWindowTest() override {
    // Nothing asked at the end of a test.
    if (window) window->undoStack().setClean();
  }

  QString path(const QString& name) const { return folder.filePath(name); }

  // Until the engine's job for the project as it is now is shown, layout included.
  void WaitForJob() {
    ASSERT_EVENTUALLY_WITHIN(!window->busy(), 20000);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }

  // Ctrl+O, then the sample picked in the file question.
  void OpenSample() {
    answers.push_back(path("wing.toml"));
    Shortcut(Qt::Key_O, Qt::ControlModifier);
    WaitForJob();
    ASSERT_EQ(window->projectFile(), path("wing.toml"));
  }

  template <typename W>
  W* Field(const QString& name) const {
    W* w = window->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }

  // Types a value into a number field as a user does: select all, type, Enter.
  void Type(const QString& field, const QString& text) {
    auto* box = Field<QDoubleSpinBox>(field);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    WaitForJob();
  }

  // A shortcut of the window, which has the keyboard again after any box it showed.
  void Shortcut(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), key, modifiers);
  }

  // A key pressed in a field that has the keyboard.
  void Press(const QString& field, Qt::Key key) {
    auto* w = Field<QWidget>(field);
    w->setFocus();
    QTest::keyClick(w, key);
    WaitForJob();
  }

  // Chooses a menu item with the mouse.
  void Choose(const char* name) {
    ChooseFromMenuBar(window->menuBar(), window->findChild<QAction*>(name), name);
  }

  // The message boxes that open are answered in turn with these buttons; their texts are
  // kept. A box without the expected button is closed and recorded as such.
  void AnswerNextBox(QMessageBox::StandardButton button) { replies.push_back(button); }
  void AnswerBoxes() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || replies.empty()) return;
    const QMessageBox::StandardButton reply = replies.front();
    replies.pop_front();
    QAbstractButton* button = box->button(reply);
    boxes << (button ? box->text() : "(pas de bouton attendu) " + box->text());
    if (button == nullptr) button = box->buttons().front();
    button->click();
  }

  QImage Picture() const { return window->view()->grab().toImage(); }

  // The pixels of exactly `colour` in the front view, as their bounding box.
  QRect Painted(const QImage& image, const QColor& colour) const {
    QRect box;
    const QRect front = window->view()->FrontArea();
    const QRect legend = window->view()->LegendArea();
    for (int y = front.top(); y <= front.bottom(); ++y)
      for (int x = front.left(); x <= front.right(); ++x)
        if (!legend.contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (colour.rgb() & 0xFFFFFF))
          box |= QRect(x, y, 1, 1);
    return box;
  }

  QStringList Failures() const {
    QStringList texts;
    auto* list = Field<QListWidget>("failures");
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    return texts;
  }

  QByteArray FiltracWing(const QString& project, const QString& format) {
    QProcess wing;
    wing.start(FILTRAC_WING_PROGRAM, {project, "--format", format});
    EXPECT_TRUE(wing.waitForFinished(60000));
    EXPECT_EQ(wing.exitCode(), 0) << wing.readAllStandardError().toStdString();
    return wing.readAllStandardOutput();
  }

  QTemporaryDir folder;
  std::deque<QString> answers;
  QStringList asked;
  QStringList proposed;
  QStringList boxes;
  std::deque<QMessageBox::StandardButton> replies;
  QTimer answerer;
  std::unique_ptr<AileWindow> window;
};

// An undo step acts on the project model alone, no window needed; whoever follows the model
// hears of each change. Its snapshots name the same profile file after the project moved.
TEST(ProjectChange, ActsOnTheProjectModel) {
  ProjectModel model;
  wing::Project start;
  start.folder = "/projets";
  start.root.profile = "naca2412.dat";
  model.Set(start);
  QSignalSpy changed(&model, &ProjectModel::changed);
  QUndoStack history;
  wing::Project after = start;
  after.tip.chord = 75;
  history.push(new ProjectChange(model, after, "Corde"));
  EXPECT_EQ(model.project().tip.chord, 75);
  EXPECT_EQ(changed.count(), 1);

  wing::Project moved = model.project();
  moved.folder = "/ailleurs";
  moved.root.profile = "../projets/naca2412.dat";
  model.Move(moved);
  EXPECT_EQ(changed.count(), 1);  // a move is no change of the values
  history.undo();
  EXPECT_EQ(model.project().tip.chord, 0);
  EXPECT_EQ(model.project().folder, "/ailleurs");
  EXPECT_EQ(model.project().root.profile, "../projets/naca2412.dat");
  EXPECT_EQ(changed.count(), 2);
  history.redo();
  EXPECT_EQ(model.project().tip.chord, 75);
  EXPECT_EQ(changed.count(), 3);
}

TEST_F(AileWindowTest, OpensTheSampleAndShowsItsJob) {
  EXPECT_EQ(window->windowTitle(), "Filtrac Aile - sans titre[*]");
  OpenSample();
  EXPECT_EQ(window->windowTitle(), "Filtrac Aile - wing.toml[*]");
  EXPECT_FALSE(window->isWindowModified());
  EXPECT_DOUBLE_EQ(Field<QDoubleSpinBox>("tip.chord")->value(), 150);
  EXPECT_DOUBLE_EQ(Field<QDoubleSpinBox>("machine.travel_x")->value(), 600);
  EXPECT_EQ(Field<QLineEdit>("root.profile")->text(), "naca2412.dat");
  EXPECT_EQ(Field<QLabel>("root.profile.name")->text(), "NACA 2412");
  EXPECT_EQ(Field<QLabel>("tip.profile.name")->text(), "NACA 0012");
  EXPECT_EQ(Field<QLineEdit>("cut.kerf_model")->text(), "2 1.6; 4 1.2; 8 0.8");
  const QString summary = Field<QLabel>("summary")->text();
  // 2 min 16 s of cutting at 4 mm/s, the wire-off moves at the towers' 10 mm/s.
  EXPECT_TRUE(
      summary.contains("Durée de la découpe : 3 min 46 s (dont déplacements rapides : "
                       "1 min 30 s)"))
      << summary.toStdString();
  EXPECT_TRUE(summary.contains(QString("Mouvements : %1").arg(window->job()->result.moves.size())));
  EXPECT_EQ(Failures(), QStringList{"Aucun problème : la découpe peut être exportée."});

  // Every element of the picture is there in its colour.
  const QImage image = Picture();
  for (const QColor& c :
       {window->view()->colours().root_kerf, window->view()->colours().tip_kerf,
        window->view()->colours().left_tower, window->view()->colours().right_tower})
    EXPECT_FALSE(Painted(image, c).isEmpty()) << c.name().toStdString();
}

// Every example the package installs opens from its own folder with nothing to change, and
// the window draws it as the README's picture of it.
TEST_F(AileWindowTest, EveryExampleOpensAndExportsItsReadmePicture) {
  for (const char* name : {"wing", "sheeted", "wing3"}) {
    SCOPED_TRACE(name);
    const QString project = QString(FILTRAC_EXAMPLES) + '/' + name + ".filtrac.toml";
    answers.push_back(project);
    Shortcut(Qt::Key_O, Qt::ControlModifier);
    WaitForJob();
    ASSERT_EQ(window->projectFile(), project);
    ASSERT_NE(window->job(), nullptr);
    EXPECT_TRUE(window->job()->result.ok());
    EXPECT_EQ(Failures().value(0), "Aucun problème : la découpe peut être exportée.");
    const QString picture = path(QString(name) + ".svg");
    answers.push_back(picture);
    Choose("exporterSvg");
    EXPECT_EQ(Read(picture), Read(QString(FILTRAC_EXAMPLES) + '/' + name + ".svg"));
  }
}

TEST_F(AileWindowTest, AChordChangeRedrawsAndUndoesInOneStep) {
  OpenSample();
  const QImage before = Picture();
  const QRect tip_before = Painted(before, window->view()->colours().tip_kerf);
  const QRect root_before = Painted(before, window->view()->colours().root_kerf);
  const double fitted_scale = window->view()->transform().scale();

  Type("tip.chord", "75");
  EXPECT_DOUBLE_EQ(window->project().tip.chord, 75);
  EXPECT_EQ(window->undoStack().count(), 1);  // one step, not one per keystroke
  EXPECT_TRUE(window->isWindowModified());
  const QImage after = Picture();
  EXPECT_NE(after, before);
  // The tip's kerf path is about half as long; the root's stays. In millimetres: the longer
  // tower path this taper gives has fitted the picture again.
  const double scale = window->view()->transform().scale() / fitted_scale;
  const QRect tip_after = Painted(after, window->view()->colours().tip_kerf);
  EXPECT_NEAR(tip_after.width() / scale / tip_before.width(), 0.5, 0.08)
      << tip_after.width() << " " << tip_before.width();
  const QRect root_after = Painted(after, window->view()->colours().root_kerf);
  EXPECT_NEAR(root_after.width() / scale, root_before.width(), 2);
  EXPECT_NEAR(root_after.height() / scale, root_before.height(), 2);

  Shortcut(Qt::Key_Z, Qt::ControlModifier);
  WaitForJob();
  EXPECT_DOUBLE_EQ(window->project().tip.chord, 150);
  EXPECT_DOUBLE_EQ(Field<QDoubleSpinBox>("tip.chord")->value(), 150);
  EXPECT_FALSE(window->isWindowModified());
  Shortcut(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(Picture(), before);

  Shortcut(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  WaitForJob();
  EXPECT_DOUBLE_EQ(window->project().tip.chord, 75);
  EXPECT_EQ(Picture(), after);
}

TEST_F(AileWindowTest, EveryKindOfFieldIsOneUndoStep) {
  OpenSample();
  // The wheel over a field without the keyboard scrolls past it; with the keyboard it steps.
  auto* chord = Field<QDoubleSpinBox>("root.chord");
  const auto wheel = [&] {
    const QPointF at = chord->rect().center();
    QWheelEvent event(at, chord->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(chord, &event);
    WaitForJob();
  };
  wheel();
  EXPECT_DOUBLE_EQ(window->project().root.chord, 250);
  chord->setFocus();
  wheel();
  EXPECT_DOUBLE_EQ(window->project().root.chord, 251);
  Shortcut(Qt::Key_Z, Qt::ControlModifier);
  WaitForJob();
  EXPECT_DOUBLE_EQ(window->project().root.chord, 250);

  Press("cut.mirror", Qt::Key_Space);
  WaitForJob();
  EXPECT_TRUE(window->project().cut.mirror);
  auto* model = Field<QLineEdit>("cut.kerf_model");
  const auto type_model = [&](const QString& text) {
    model->setFocus();
    QTest::keyClick(model, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(model, Qt::Key_Delete);
    QTest::keyClicks(model, text);
    QTest::keyClick(model, Qt::Key_Return);
    WaitForJob();
  };
  type_model("3 1.1");
  EXPECT_EQ(window->project().cut.kerf_model, (std::vector<wing::KerfPoint>{{3, 1.1}}));
  // A text that is no kerf model changes nothing.
  QTest::keyClicks(model, " x");
  QTest::keyClick(model, Qt::Key_Return);
  EXPECT_EQ(window->undoStack().count(), 2);
  type_model("");  // no model: the per-face kerfs are on again
  Press("cut.kerf_tip.on", Qt::Key_Space);
  WaitForJob();
  EXPECT_EQ(window->project().cut.kerf_tip, 1.0);  // starts at [cut] kerf
  EXPECT_EQ(window->undoStack().count(), 4);

  for (int i = 0; i < 4; ++i) Shortcut(Qt::Key_Z, Qt::ControlModifier);
  WaitForJob();
  EXPECT_FALSE(window->project().cut.mirror);
  EXPECT_FALSE(window->project().cut.kerf_tip.has_value());
  EXPECT_EQ(window->project().cut.kerf_model.size(), 3u);
  EXPECT_FALSE(window->isWindowModified());
}

// A face's smooth box has three states: partly checked leaves the key out (by the file's
// type), then on, then off, each a step to undo, and the cut follows.
TEST_F(AileWindowTest, TheSmoothBoxIsByTheFileTypeOnOrOff) {
  OpenSample();
  auto* box = Field<QCheckBox>("root.smooth");
  EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
  const wing::Polyline by_type = window->job()->result.root_core;
  Press("root.smooth", Qt::Key_Space);
  WaitForJob();
  EXPECT_EQ(window->project().root.smooth, std::optional<bool>(true));
  EXPECT_EQ(box->checkState(), Qt::Checked);
  EXPECT_EQ(window->job()->result.root_core, by_type);  // an airfoil file is smooth already
  Press("root.smooth", Qt::Key_Space);
  WaitForJob();
  EXPECT_EQ(window->project().root.smooth, std::optional<bool>(false));
  EXPECT_EQ(box->checkState(), Qt::Unchecked);
  EXPECT_NE(window->job()->result.root_core, by_type);
  Press("root.smooth", Qt::Key_Space);
  WaitForJob();
  EXPECT_FALSE(window->project().root.smooth.has_value());
  EXPECT_EQ(window->undoStack().count(), 3);
  for (int i = 0; i < 2; ++i) Shortcut(Qt::Key_Z, Qt::ControlModifier);
  WaitForJob();
  EXPECT_EQ(window->project().root.smooth, std::optional<bool>(true));
  EXPECT_EQ(box->checkState(), Qt::Checked);
}

// A kerf model switches the fixed kerfs' fields off, so that no saved file gives both; without
// the model they are back with their values, and the file has them again.
TEST_F(AileWindowTest, AKerfModelSwitchesTheFixedKerfsOffAndBack) {
  OpenSample();  // its kerf model is in force
  const QStringList fixed = {"cut.kerf", "cut.kerf_root.on", "cut.kerf_tip.on"};
  for (const QString& name : fixed)
    EXPECT_FALSE(Field<QWidget>(name)->isEnabled()) << name.toStdString();
  EXPECT_TRUE(Field<QWidget>("cut.kerf")
                  ->toolTip()
                  .endsWith("\nSans effet tant que [cut] kerf_model est donné"));
  // A click on an off field changes nothing.
  QTest::mouseClick(Field<QCheckBox>("cut.kerf_root.on"), Qt::LeftButton);
  EXPECT_FALSE(window->project().cut.kerf_root.has_value());

  auto* model = Field<QLineEdit>("cut.kerf_model");
  model->setFocus();
  QTest::keyClick(model, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(model, Qt::Key_Delete);
  QTest::keyClick(model, Qt::Key_Return);
  WaitForJob();
  for (const QString& name : fixed)
    EXPECT_TRUE(Field<QWidget>(name)->isEnabled()) << name.toStdString();
  Type("cut.kerf", "1.25");
  Press("cut.kerf_root.on", Qt::Key_Space);
  EXPECT_EQ(window->project().cut.kerf_root, 1.25);

  // The model again: the kerfs are off, and back with their values when it is undone.
  model->setFocus();
  QTest::keyClick(model, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(model, "2 1.5");
  QTest::keyClick(model, Qt::Key_Return);
  WaitForJob();
  EXPECT_FALSE(Field<QWidget>("cut.kerf")->isEnabled());
  Shortcut(Qt::Key_Z, Qt::ControlModifier);
  WaitForJob();
  EXPECT_TRUE(Field<QWidget>("cut.kerf")->isEnabled());
  EXPECT_DOUBLE_EQ(Field<QDoubleSpinBox>("cut.kerf_root")->value(), 1.25);
  Shortcut(Qt::Key_Y, Qt::ControlModifier);
  WaitForJob();
  EXPECT_FALSE(Field<QWidget>("cut.kerf_root.on")->isEnabled());
  // The saved file leaves them out, and opens again.
  Shortcut(Qt::Key_S, Qt::ControlModifier);
  const QByteArray saved = Read(path("wing.toml"));
  EXPECT_FALSE(saved.contains("kerf =")) << saved.toStdString();
  ASSERT_NO_THROW(wing::LoadProject(std::filesystem::path(path("wing.toml").toStdU16String())));
  EXPECT_TRUE(window->OpenProject(path("wing.toml")));
  WaitForJob();
  EXPECT_EQ(window->project().cut.kerf_model, (std::vector<wing::KerfPoint>{{2, 1.5}}));
  EXPECT_TRUE(window->job()->result.ok());
}

// The exports, after an edit and a save, give exactly what filtrac-wing gives for the saved
// file; the untouched sample too.
TEST_F(AileWindowTest, ExportsAreFiltracWingsBytes) {
  struct Case {
    const char* action;
    const char* format;
    const char* file;
  };
  const Case cases[] = {
      {"exporterGcode", "gcode", "aile.gcode"},
      {"exporterCut", "cut", "aile.cut"},
      {"exporterSvg", "svg", "aile.svg"},
  };
  OpenSample();
  answers.push_back(path("sample.gcode"));
  Shortcut(Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(Read(path("sample.gcode")), FiltracWing(path("wing.toml"), "gcode"));

  Type("tip.chord", "123.4");
  Type("root.incidence", "1.5");
  Shortcut(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(window->isWindowModified());
  for (const Case& c : cases) {
    answers.push_back(path(c.file));
    Choose(c.action);
    const QByteArray exported = Read(path(c.file));
    EXPECT_FALSE(exported.isEmpty()) << c.format;
    EXPECT_EQ(exported, FiltracWing(path("wing.toml"), c.format)) << c.format;
  }
  EXPECT_NE(Read(path("aile.gcode")), Read(path("sample.gcode")));
}

TEST_F(AileWindowTest, SavingKeepsCommentsAndUnknownKeys) {
  Write(path("wing.toml"), Read(path("wing.toml")) + "\n[notes]\nauteur = \"moi\"\n");
  OpenSample();
  Type("tip.chord", "140");
  Shortcut(Qt::Key_S, Qt::ControlModifier);
  const QByteArray saved = Read(path("wing.toml"));
  EXPECT_TRUE(saved.contains("x = 100      # sweep of the leading edge")) << saved.toStdString();
  EXPECT_TRUE(saved.contains("chord = 140"));
  EXPECT_TRUE(saved.contains("[notes]\nauteur = \"moi\""));
  EXPECT_TRUE(window->windowTitle().startsWith("Filtrac Aile - wing.toml"));

  // Save as into a folder below: the profiles are still found from there.
  QDir(folder.path()).mkdir("copie");
  answers.push_back(path("copie/autre.toml"));
  Shortcut(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  WaitForJob();
  EXPECT_EQ(window->projectFile(), path("copie/autre.toml"));
  EXPECT_EQ(window->windowTitle(), "Filtrac Aile - autre.toml[*]");
  EXPECT_TRUE(window->job()->result.ok());
  EXPECT_EQ(FiltracWing(path("copie/autre.toml"), "gcode").size() > 0, true);

  // A file that cannot be written: the error box, and the project is still unsaved.
  Type("tip.chord", "141");
  AnswerNextBox(QMessageBox::Ok);
  answers.push_back(path("absent/x.toml"));
  Shortcut(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith("Ne peut créer le fichier")) << boxes[0].toStdString();
  EXPECT_TRUE(window->isWindowModified());
  EXPECT_EQ(window->projectFile(), path("copie/autre.toml"));
}

// A new project is offered the name the desktop knows wing projects by, so that the file
// manager opens it with this program.
TEST_F(AileWindowTest, ANewProjectIsSavedAsAWingProjectFile) {
  answers.push_back(path("mien.filtrac.toml"));
  AnswerNextBox(QMessageBox::Ok);
  Shortcut(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(boxes, QStringList{});
  EXPECT_EQ(proposed, QStringList{"aile.filtrac.toml .filtrac.toml"});
  EXPECT_EQ(window->projectFile(), path("mien.filtrac.toml"));
  EXPECT_TRUE(Read(path("mien.filtrac.toml")).contains("[tip]"));
}

TEST_F(AileWindowTest, ABadProjectFileSaysWhereAndKeepsTheProject) {
  OpenSample();
  Type("tip.chord", "111");
  Write(path("bad.toml"), "[machine]\ntower_distance = 1000\ntravel_x = \"large\"\n");
  AnswerNextBox(QMessageBox::Discard);  // the unsaved question comes first
  AnswerNextBox(QMessageBox::Ok);
  answers.push_back(path("bad.toml"));
  Shortcut(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_TRUE(boxes[1].startsWith(path("bad.toml") + ":3:")) << boxes[1].toStdString();
  EXPECT_EQ(window->projectFile(), path("wing.toml"));
  EXPECT_DOUBLE_EQ(window->project().tip.chord, 111);
  EXPECT_TRUE(window->isWindowModified());
}

TEST_F(AileWindowTest, ABadProfileIsInTheStatusAndRefusesExport) {
  OpenSample();
  Write(path("bad.dat"), "Profil abime\n1.0 0.0\n0.5 abc\n0.0 0.0\n");
  answers.push_back(path("bad.dat"));
  QTest::mouseClick(Field<QToolButton>("tip.profile.choose"), Qt::LeftButton);
  WaitForJob();
  EXPECT_EQ(Field<QLineEdit>("tip.profile")->text(), "bad.dat");
  EXPECT_EQ(Field<QLabel>("tip.profile.name")->text(), "(profil non lu)");
  const QStringList failures = Failures();
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].startsWith("Saumon, Profil ([tip] profile) : " + path("bad.dat") + ":3:"))
      << failures[0].toStdString();
  EXPECT_TRUE(failures[0].endsWith("à changer : Saumon, Profil"));
  EXPECT_TRUE(Field<QLabel>("summary")->text().startsWith("Pas de découpe"));

  const QStringList asked_before = asked;
  for (const char* action : {"exporterGcode", "exporterCut", "exporterSvg"}) {
    AnswerNextBox(QMessageBox::Ok);
    answers.push_back(path("refused.out"));
    Choose(action);
    answers.clear();
  }
  ASSERT_EQ(boxes.size(), 3);
  EXPECT_TRUE(boxes[0].startsWith("Rien n'est exporté")) << boxes[0].toStdString();
  EXPECT_TRUE(boxes[0].contains("bad.dat:3:"));
  EXPECT_EQ(asked, asked_before);  // no file name asked for
  EXPECT_FALSE(QFile::exists(path("refused.out")));

  // One undo brings the good profile back, and the export goes.
  Shortcut(Qt::Key_Z, Qt::ControlModifier);
  WaitForJob();
  EXPECT_EQ(Field<QLineEdit>("tip.profile")->text(), "naca0012.dat");
  answers.push_back(path("ok.gcode"));
  Choose("exporterGcode");
  EXPECT_EQ(Read(path("ok.gcode")), FiltracWing(path("wing.toml"), "gcode"));
}

// A FIFO or a device as a profile is refused at once: the picture goes on following the
// project. No export or save replaces the project or a profile it reads.
TEST_F(AileWindowTest, SpecialProfilesAreRefusedAndNoOutputReplacesAnInput) {
  OpenSample();
  ASSERT_EQ(mkfifo(path("fifo.dat").toLocal8Bit().constData(), 0600), 0);
  answers.push_back(path("fifo.dat"));
  QTest::mouseClick(Field<QToolButton>("tip.profile.choose"), Qt::LeftButton);
  WaitForJob();
  const QStringList failures = Failures();
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(
      failures[0].startsWith("Saumon, Profil ([tip] profile) : " + path("fifo.dat") +
                             ": Ne peut lire le fichier : ce n'est pas un fichier ordinaire"))
      << failures[0].toStdString();
  Type("tip.chord", "140");  // the window still follows
  EXPECT_DOUBLE_EQ(window->job()->project.tip.chord, 140);
  Shortcut(Qt::Key_Z, Qt::ControlModifier);
  Shortcut(Qt::Key_Z, Qt::ControlModifier);
  WaitForJob();
  ASSERT_TRUE(window->job()->result.ok());

  const QByteArray project = Read(path("wing.toml"));
  const QByteArray root = Read(path("naca2412.dat"));
  AnswerNextBox(QMessageBox::Ok);
  answers.push_back(path("naca2412.dat"));
  Choose("exporterGcode");
  AnswerNextBox(QMessageBox::Ok);
  answers.push_back(path("wing.toml"));
  Choose("exporterSvg");
  AnswerNextBox(QMessageBox::Ok);
  answers.push_back(path("naca0012.dat"));
  Shortcut(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  QTRY_COMPARE(boxes.size(), 3);
  EXPECT_EQ(boxes[0], "Ne peut écrire " + path("naca2412.dat") + " : c'est le profil de " +
                          "l'emplanture (" + path("naca2412.dat") + ").");
  EXPECT_EQ(boxes[1], "Ne peut écrire " + path("wing.toml") + " : c'est le projet (" +
                          path("wing.toml") + ").");
  EXPECT_TRUE(boxes[2].startsWith("Ne peut écrire " + path("naca0012.dat") +
                                  " : c'est le profil du saumon"))
      << boxes[2].toStdString();
  EXPECT_EQ(Read(path("wing.toml")), project);
  EXPECT_EQ(Read(path("naca2412.dat")), root);
  EXPECT_EQ(Read(path("naca0012.dat")), Read(QString(FILTRAC_EXAMPLES) + "/naca0012.dat"));
  EXPECT_EQ(window->projectFile(), path("wing.toml"));
}

// Towers slower than the cut asks: the moves are slowed, the status says which and the time
// they add, and the cut can still be exported.
TEST_F(AileWindowTest, TheStatusListsTheMovesSlowedForTheTowers) {
  OpenSample();
  EXPECT_EQ(Failures(), QStringList{"Aucun problème : la découpe peut être exportée."});
  Type("machine.max_tower_speed", "4.3");
  const wing::Slowdown slowdown = wing::SlowedMoves(window->job()->result.moves);
  ASSERT_GT(slowdown.points.size(), 1u);
  const QStringList failures = Failures();
  ASSERT_EQ(failures.size(), 2);
  EXPECT_TRUE(failures[0].startsWith(QString("%1 mouvements ralentis pour les tours (points %2, ")
                                         .arg(slowdown.points.size())
                                         .arg(slowdown.points[0])))
      << failures[0].toStdString();
  EXPECT_TRUE(failures[0].endsWith(" s de plus")) << failures[0].toStdString();
  EXPECT_EQ(failures[1], "Aucun problème : la découpe peut être exportée.");
}

TEST_F(AileWindowTest, AMachineLimitIsShownNamingItsKey) {
  OpenSample();
  Press("cut.slow_down", Qt::Key_Space);  // a tower too fast fails instead of slowing
  Type("machine.max_tower_speed", "2");
  const QStringList failures = Failures();
  ASSERT_FALSE(failures.isEmpty());
  EXPECT_TRUE(
      failures[0].contains("(Machine, Vitesse maximale des tours, "
                           "[machine] max_tower_speed)"))
      << failures[0].toStdString();
  // What the job can change first, the machine's limit last.
  EXPECT_TRUE(failures[0].endsWith(
      "à changer : Découpe, Vitesse de coupe ; ou Bloc, Face gauche du bloc ; en dernier "
      "recours : Machine, Vitesse maximale des tours"));
  // A click on it goes to the first of them.
  auto* list = Field<QListWidget>("failures");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(QApplication::focusWidget(), Field<QDoubleSpinBox>("cut.speed"));
  // The cut is still drawn, so the user sees where.
  EXPECT_FALSE(Painted(Picture(), window->view()->colours().left_tower).isEmpty());
  AnswerNextBox(QMessageBox::Ok);
  Choose("exporterGcode");
  EXPECT_EQ(boxes.size(), 1);
  EXPECT_TRUE(asked.filter("Exporter").isEmpty());
}

// A change while a run is under way stops it and runs the new project at once; an export
// asked meanwhile writes the new job when it is there; closing stops the run under way, and
// the window is gone with the engine's thread joined. The dense project's runs end only when
// they are stopped (within 20 s, for a runner that never stops them), then go through the
// engine's own stop.
TEST_F(AileWindowTest, AChangeOrAClosingStopsTheRunUnderWay) {
  const wing::test::ScratchFolder scratch;
  const QString slow = QString::fromStdString((scratch.path() / "lent.toml").string());
  wing::SaveProject(wing::test::DenseProject(scratch), slow.toStdString());
  window->engine().SetJobFunction([](const wing::Project& project, const std::stop_token& stop) {
    if (project.cut.tolerance == 0.0005) {
      std::mutex mutex;
      std::unique_lock lock(mutex);
      std::condition_variable_any().wait_for(lock, stop, std::chrono::seconds(20),
                                             [] { return false; });
    }
    return wing::RunJob(project, stop);
  });
  QSignalSpy stopped(&window->engine(), &EngineRunner::stopped);
  answers.push_back(slow);
  Shortcut(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(window->projectFile(), slow);
  ASSERT_TRUE(window->busy());

  auto* tolerance = Field<QDoubleSpinBox>("cut.tolerance");
  tolerance->setFocus();
  QTest::keyClick(tolerance, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(tolerance, "0.05");
  QTest::keyClick(tolerance, Qt::Key_Return);
  answers.push_back(path("lent.gcode"));
  Shortcut(Qt::Key_E, Qt::ControlModifier);
  ASSERT_EVENTUALLY(stopped.count() == 1);
  WaitForJob();
  ASSERT_EQ(window->job()->project.cut.tolerance, 0.05);  // the stopped job never shown
  EXPECT_TRUE(window->job()->result.ok());
  ASSERT_EVENTUALLY(QFile::exists(path("lent.gcode")));
  Shortcut(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Read(path("lent.gcode")), FiltracWing(slow, "gcode"));

  // Back to the dense project, then Ctrl+Q while it runs.
  Shortcut(Qt::Key_Z, Qt::ControlModifier);
  ASSERT_TRUE(window->busy());
  AnswerNextBox(QMessageBox::Discard);
  Shortcut(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(stopped.count(), 2);
  EXPECT_FALSE(window->engine().busy());
  EXPECT_EQ(window->job()->project.cut.tolerance, 0.05);
}

// Closing with unsaved changes, each answer: cancel keeps the window, discard closes and
// leaves the file, save writes it and closes.
TEST_F(AileWindowTest, TheUnsavedChangesQuestionEachWay) {
  struct Case {
    QMessageBox::StandardButton answer;
    bool closes;
    bool saved;
  };
  const Case cases[] = {
      {QMessageBox::Cancel, false, false},
      {QMessageBox::Discard, true, false},
      {QMessageBox::Save, true, true},
  };
  const QByteArray original = Read(path("wing.toml"));
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.answer));
    NewWindow();
    Write(path("wing.toml"), original);
    OpenSample();
    Type("tip.chord", "99");
    boxes.clear();
    AnswerNextBox(c.answer);
    Shortcut(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("« wing.toml »")) << boxes[0].toStdString();
    EXPECT_EQ(window->isVisible(), !c.closes);
    EXPECT_EQ(Read(path("wing.toml")).contains("chord = 99"), c.saved);
    if (!c.closes) {
      EXPECT_DOUBLE_EQ(window->project().tip.chord, 99);
    }
  }
  // Nothing unsaved: no question.
  NewWindow();
  OpenSample();
  boxes.clear();
  window->close();
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_FALSE(window->isVisible());
}

TEST_F(AileWindowTest, NewAsksFirstThenStartsEmpty) {
  OpenSample();
  Type("tip.chord", "98");
  AnswerNextBox(QMessageBox::Cancel);
  Shortcut(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(window->projectFile(), path("wing.toml"));
  AnswerNextBox(QMessageBox::Discard);
  Shortcut(Qt::Key_N, Qt::ControlModifier);
  WaitForJob();
  EXPECT_EQ(window->projectFile(), "");
  EXPECT_EQ(window->windowTitle(), "Filtrac Aile - sans titre[*]");
  EXPECT_EQ(window->undoStack().count(), 0);
  const QString failures = Failures().join('\n');
  EXPECT_TRUE(failures.contains("Emplanture, Profil ([root] profile) manque"))
      << failures.toStdString();
  EXPECT_TRUE(failures.contains("[tip] chord"));
}

TEST_F(AileWindowTest, RecentProjectsReopen) {
  OpenSample();
  Shortcut(Qt::Key_N, Qt::ControlModifier);
  WaitForJob();
  ASSERT_EQ(window->projectFile(), "");
  QMenuBar* bar = window->menuBar();
  QAction* file = bar->actions().front();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file->menu()));
  auto* recent = window->findChild<QMenu*>("recent");
  // The submenu opens from the keyboard, as the arrow keys go down the menu.
  file->menu()->setActiveAction(recent->menuAction());
  QTest::keyClick(file->menu(), Qt::Key_Right);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(recent));
  ASSERT_EQ(recent->actions().size(), 1);
  QAction* item = recent->actions().front();
  EXPECT_EQ(item->text(), "wing.toml");
  QTest::mouseClick(recent, Qt::LeftButton, {}, recent->actionGeometry(item).center());
  WaitForJob();
  EXPECT_EQ(window->projectFile(), path("wing.toml"));
  EXPECT_TRUE(window->job()->result.ok());
}

TEST_F(AileWindowTest, TheSimulationAtStartMiddleAndEnd) {
  OpenSample();
  auto* slider = Field<QSlider>("simulation");
  auto* time = Field<QLabel>("time");
  const Timeline timeline(window->job()->result.moves);
  const double duration = timeline.duration();
  EXPECT_EQ(slider->maximum(), int(std::ceil(duration * kSimulationStepsPerSecond)));
  const QString total = QString::fromStdString(DurationText(duration));
  EXPECT_EQ(time->text(), "0 s / " + total);

  // The wire's point on the left face, where the picture shows it.
  const auto wire_at = [&](double t) {
    const wing::Point2 p = window->view()->transform().ToPixels(timeline.At(t).left_face);
    return QPoint(int(std::lround(p.x)), int(std::lround(p.y)));
  };
  const auto wire_shown = [&](QPoint at) {
    return (Picture().pixel(at) & 0xFFFFFF) == (window->view()->colours().wire.rgb() & 0xFFFFFF);
  };
  EXPECT_TRUE(wire_shown(wire_at(0)));

  // The middle: a click with the middle button puts the slider where it is clicked.
  slider->setFocus();
  QTest::mouseClick(slider, Qt::MiddleButton, {}, slider->rect().center());
  const double middle = double(slider->value()) / kSimulationStepsPerSecond;
  EXPECT_NEAR(middle / duration, 0.5, 0.05);
  EXPECT_TRUE(timeline.At(middle).cutting);
  EXPECT_EQ(time->text(), QString::fromStdString(DurationText(middle)) + " / " + total);
  EXPECT_TRUE(wire_shown(wire_at(middle)));
  EXPECT_FALSE(wire_shown(wire_at(0)));

  // The end, from the keyboard.
  QTest::keyClick(slider, Qt::Key_End);
  EXPECT_EQ(slider->value(), slider->maximum());
  EXPECT_EQ(time->text(), total + " / " + total);
  EXPECT_TRUE(wire_shown(wire_at(duration)));

  // Play from the start: the wire moves on by the clock, never ahead of it, and stops at
  // the end where it was started again.
  QTest::keyClick(slider, Qt::Key_Home);
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(Field<QPushButton>("play"), Qt::LeftButton);
  EXPECT_EQ(Field<QPushButton>("play")->text(), "Pause");
  ASSERT_EVENTUALLY(slider->value() >= 3);
  EXPECT_LE(double(slider->value()) / kSimulationStepsPerSecond, clock.elapsed() / 1000.0 + 0.2);
  Shortcut(Qt::Key_F5);
  const int stopped = slider->value();
  EXPECT_FALSE(window->findChild<SimulationBar*>()->playing());  // no step to come
  QCoreApplication::processEvents();
  EXPECT_EQ(slider->value(), stopped);
  EXPECT_EQ(Field<QPushButton>("play")->text(), "Lecture");
}

TEST_F(AileWindowTest, WheelZoomsAboutThePointerDragPansDoubleClickFits) {
  OpenSample();
  WingView* view = window->view();
  const ViewTransform fitted = view->transform();
  const QPointF at(300, 200);
  const wing::Point2 under = fitted.ToMillimetres({at.x(), at.y()});
  QWheelEvent wheel(at, view->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
  EXPECT_DOUBLE_EQ(view->transform().scale(), fitted.scale() * 1.25);
  const wing::Point2 still = view->transform().ToPixels(under);
  EXPECT_NEAR(still.x, at.x(), 1e-6);
  EXPECT_NEAR(still.y, at.y(), 1e-6);

  const QImage zoomed = Picture();
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(300, 200));
  QMouseEvent move(QEvent::MouseMove, QPointF(340, 180), view->mapToGlobal(QPointF(340, 180)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(340, 180));
  const wing::Point2 panned = view->transform().ToPixels(under);
  EXPECT_NEAR(panned.x, 340, 1e-6);
  EXPECT_NEAR(panned.y, 180, 1e-6);
  EXPECT_NE(Picture(), zoomed);

  QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_DOUBLE_EQ(view->transform().scale(), fitted.scale());
  EXPECT_EQ(view->transform().ToPixels(under), fitted.ToPixels(under));
}

// Every menu shortcut works with the keyboard in any kind of field, as from the picture: the
// field keeps none of them (Ctrl+E is not its end of line), and the export offers the
// project's name without ".filtrac.toml".
TEST_F(AileWindowTest, MenuShortcutsWorkFromEveryField) {
  QFile::copy(path("wing.toml"), path("wing.filtrac.toml"));
  answers.push_back(path("wing.filtrac.toml"));
  Shortcut(Qt::Key_O, Qt::ControlModifier);
  WaitForJob();
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString asked;     // the file question it opens
    QString proposed;  // and the name it proposes
  };
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Case cases[] = {
      {Qt::Key_E, ctrl, "Exporter le G-code", "wing.gcode .gcode"},
      {Qt::Key_E, ctrl | Qt::ShiftModifier, "Exporter le fichier cut", "wing.cut .cut"},
      {Qt::Key_S, ctrl | Qt::ShiftModifier, "Enregistrer le projet",
       "wing.filtrac.toml .filtrac.toml"},
      {Qt::Key_O, ctrl, "Ouvrir un projet", ""},
  };
  WingView* view = window->view();
  const double fitted = view->transform().scale();
  for (const char* name : {"tip.chord", "cut.kerf_model", "gcode.axes", "root.profile"}) {
    SCOPED_TRACE(name);
    auto* field = Field<QWidget>(name);
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    for (const Case& c : cases) {
      asked.clear();
      proposed.clear();
      QTest::keyClick(field, c.key, c.modifiers);
      EXPECT_EQ(asked, QStringList{c.asked});
      EXPECT_EQ(proposed, c.proposed.isEmpty() ? QStringList{} : QStringList{c.proposed});
      field->setFocus();
    }
    QTest::keyClick(field, Qt::Key_Minus, ctrl);
    EXPECT_DOUBLE_EQ(view->transform().scale(), fitted / 1.25);
    QTest::keyClick(field, Qt::Key_0, ctrl);
    EXPECT_DOUBLE_EQ(view->transform().scale(), fitted);
    QTest::keyClick(field, Qt::Key_F5);
    EXPECT_EQ(Field<QPushButton>("play")->text(), "Pause");
    QTest::keyClick(field, Qt::Key_F5);
    EXPECT_EQ(Field<QPushButton>("play")->text(), "Lecture");
    EXPECT_EQ(QApplication::focusWidget(), field);
  }
  EXPECT_EQ(window->undoStack().count(), 0);
}

// In a field, Ctrl+Z first undoes the typing not yet taken, then, once the value is taken,
// the project's last change; a shortcut other than undo takes the typed value first.
TEST_F(AileWindowTest, UndoInAFieldUndoesItsTypingThenTheProject) {
  OpenSample();
  auto* chord = Field<QDoubleSpinBox>("tip.chord");
  Type("tip.chord", "75");
  ASSERT_EQ(QApplication::focusWidget(), chord);  // the keyboard stays in the field
  EXPECT_TRUE(window->isWindowModified());

  QTest::keyClicks(chord, "9");
  const QString typed = chord->text();
  QTest::keyClick(chord, Qt::Key_Z, Qt::ControlModifier);  // the typing
  EXPECT_NE(chord->text(), typed);
  EXPECT_DOUBLE_EQ(window->project().tip.chord, 75);
  EXPECT_EQ(window->undoStack().index(), 1);
  QTest::keyClick(chord, Qt::Key_Z, Qt::ControlModifier);  // the project
  WaitForJob();
  EXPECT_DOUBLE_EQ(window->project().tip.chord, 150);
  EXPECT_DOUBLE_EQ(chord->value(), 150);
  EXPECT_FALSE(window->isWindowModified());
  EXPECT_EQ(window->windowTitle(), "Filtrac Aile - wing.toml[*]");
  QTest::keyClick(chord, Qt::Key_Y, Qt::ControlModifier);
  WaitForJob();
  EXPECT_DOUBLE_EQ(window->project().tip.chord, 75);
  QTest::keyClick(chord, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(chord, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  WaitForJob();
  EXPECT_DOUBLE_EQ(window->project().tip.chord, 75);

  // Typed, not entered, then exported: the export is of the typed chord, written once its job
  // is done.
  QTest::keyClick(chord, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(chord, "123.4");
  answers.push_back(path("typed.gcode"));
  QTest::keyClick(chord, Qt::Key_E, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(window->project().tip.chord, 123.4);
  EXPECT_EQ(window->undoStack().index(), 2);
  Shortcut(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EVENTUALLY(QFile::exists(path("typed.gcode")));
  EXPECT_EQ(Read(path("typed.gcode")), FiltracWing(path("wing.toml"), "gcode"));

  // The kerf model's line likewise.
  auto* model = Field<QLineEdit>("cut.kerf_model");
  model->setFocus();
  QTest::keyClick(model, Qt::Key_End);
  QTest::keyClicks(model, "; 9 0.5");
  QTest::keyClick(model, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(model->text(), "2 1.6; 4 1.2; 8 0.8");
  EXPECT_EQ(window->undoStack().index(), 2);
  QTest::keyClick(model, Qt::Key_Z, Qt::ControlModifier);
  WaitForJob();
  EXPECT_DOUBLE_EQ(window->project().tip.chord, 75);
}

// At the first start the window fits the screen's available area; the size, the place and
// the splitters it is left with are those of the next start.
TEST_F(AileWindowTest, OpensWithinTheScreenAndRemembersItsLayout) {
  window.reset();
  auto fresh = std::make_unique<AileWindow>();
  fresh->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.get()));
  const QRect screen = fresh->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(fresh->frameGeometry())) << fresh->frameGeometry().width();
  // The status is within the window.
  auto* failures = fresh->findChild<QListWidget*>("failures");
  const QRect status(failures->mapTo(fresh.get(), QPoint(0, 0)), failures->size());
  EXPECT_TRUE(fresh->rect().contains(status));

  fresh->setGeometry(40, 50, 700, 520);
  auto* columns = fresh->findChild<QSplitter*>("columns");
  auto* rows = fresh->findChild<QSplitter*>("rows");
  ASSERT_EVENTUALLY_EQ(fresh->size(), QSize(700, 520));
  columns->setSizes({300, 400});
  rows->setSizes({330, 150});
  const QList<int> column_sizes = columns->sizes();
  const QList<int> row_sizes = rows->sizes();
  fresh->close();

  auto again = std::make_unique<AileWindow>();
  again->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(again.get()));
  ASSERT_EVENTUALLY_EQ(again->size(), QSize(700, 520));
  EXPECT_EQ(again->geometry().topLeft(), QPoint(40, 50));
  EXPECT_EQ(again->findChild<QSplitter*>("columns")->sizes(), column_sizes);
  EXPECT_EQ(again->findChild<QSplitter*>("rows")->sizes(), row_sizes);
  // In the test's own settings, never the user's.
  EXPECT_TRUE(QSettings().fileName().startsWith(folder.path()))
      << QSettings().fileName().toStdString();
}

// At the first start on a 1366x768 screen (the window 1200x720): the G-code shows its longest
// line without scrolling sideways, the picture stays the larger part, and the planform takes
// its tab's height.
TEST_F(AileWindowTest, TheDefaultLayoutShowsWholeGcodeLinesAndAFullPlanform) {
  window->resize(1200, 720);
  OpenSample();
  GcodePanel* gcode = window->gcode();
  ASSERT_FALSE(gcode->toPlainText().isEmpty());
  auto* views = Field<QTabWidget>("views");
  // The longest move, comments aside (those are read whole in the window's status).
  int longest = 0;
  for (const QString& line : gcode->toPlainText().split('\n'))
    if (!line.startsWith('('))
      longest = std::max(longest, gcode->fontMetrics().horizontalAdvance(line));
  ASSERT_GT(longest, 0);
  ASSERT_EVENTUALLY_EQ(
      gcode->viewport()->width() > longest + 2 * gcode->document()->documentMargin(), true);
  EXPECT_GT(views->width(), gcode->width());

  views->setCurrentWidget(Field<QWidget>("planform"));
  auto* planform = Field<QWidget>("planform");
  auto* canvas = Field<QWidget>("planform.canvas");
  ASSERT_EVENTUALLY_EQ(canvas->isVisible(), true);
  EXPECT_GT(canvas->height(), planform->height() * 3 / 4)
      << canvas->height() << " of " << planform->height();
}

// The speeds: x60 runs the wire sixty times faster than the clock; a click on the slider
// puts it where it is clicked.
TEST_F(AileWindowTest, SimulationSpeedsAndAClickOnTheSlider) {
  OpenSample();
  auto* slider = Field<QSlider>("simulation");
  const auto at = [&] { return double(slider->value()) / kSimulationStepsPerSecond; };
  const QRect groove = slider->rect();
  QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(groove.width() / 4, groove.center().y()));
  const double quarter = at() / (double(slider->maximum()) / kSimulationStepsPerSecond);
  EXPECT_NEAR(quarter, 0.25, 0.05);
  QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(groove.width() / 10, groove.center().y()));
  EXPECT_LT(at() / (double(slider->maximum()) / kSimulationStepsPerSecond), 0.15);

  QTest::keyClick(slider, Qt::Key_Home);
  QTest::mouseClick(Field<QToolButton>("speed60"), Qt::LeftButton);
  EXPECT_TRUE(Field<QToolButton>("speed60")->isChecked());
  EXPECT_FALSE(Field<QToolButton>("speed1")->isChecked());
  QElapsedTimer clock;
  clock.start();
  QTest::mouseClick(Field<QPushButton>("play"), Qt::LeftButton);
  ASSERT_EVENTUALLY(at() >= 6);
  const double reached = at();
  const double real = clock.elapsed() / 1000.0;
  EXPECT_GE(real, reached / 60 - 0.05);  // never ahead of sixty times the clock
  EXPECT_LT(real, reached);              // and faster than the clock
  // x1 from there on: the wire goes on from where it is, at the clock's pace.
  QTest::mouseClick(Field<QToolButton>("speed1"), Qt::LeftButton);
  const double from = at();
  clock.restart();
  ASSERT_EVENTUALLY(at() >= from + 0.3);
  EXPECT_LE(at() - from, clock.elapsed() / 1000.0 + 0.1);
  Shortcut(Qt::Key_F5);
  EXPECT_EQ(Field<QPushButton>("play")->text(), "Lecture");
}

TEST_F(AileWindowTest, TheCoreIn3DFollowsTheProjectAndTheSimulation) {
  OpenSample();
  auto* views = Field<QTabWidget>("views");
  QTabBar* tabs = views->tabBar();
  ASSERT_EQ(views->tabText(1), "Noyau en 3D");
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  CoreView* core = window->coreView();
  ASSERT_EQ(views->currentWidget(), core);
  ASSERT_EVENTUALLY(core->isVisible());
  const QImage before = core->grab().toImage();
  Type("tip.chord", "75");
  EXPECT_NE(core->grab().toImage(), before);

  // The wire where the slider puts it, through its point on the block's left face.
  auto* slider = Field<QSlider>("simulation");
  slider->setFocus();
  QTest::mouseClick(slider, Qt::MiddleButton, {}, slider->rect().center());
  const Timeline timeline(window->job()->result.moves);
  const WireAt wire = timeline.At(double(slider->value()) / kSimulationStepsPerSecond);
  const Projected at = core->orbit().Project(
      {wire.left_face.x, wire.left_face.y, window->job()->project.block.left});
  const QImage image = core->grab().toImage();
  bool shown = false;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      shown |=
          QColor(image.pixel(int(std::lround(at.x)) + dx, int(std::lround(at.y)) + dy)).red() >
              150 &&
          QColor(image.pixel(int(std::lround(at.x)) + dx, int(std::lround(at.y)) + dy)).green() <
              90;
  EXPECT_TRUE(shown);
}

// The painted part of the NACA preview: the rows its line takes.
int PreviewHeight(ProfilePreview* preview) {
  const QImage image = preview->grab().toImage();
  int top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (QColor(image.pixel(x, y)).blue() > QColor(image.pixel(x, y)).red() + 60)
        top = std::min(top, y), bottom = std::max(bottom, y);
  return bottom < top ? 0 : bottom - top + 1;
}

TEST_F(AileWindowTest, ABuiltInProfileIsChosenWithAPreviewAndUndone) {
  OpenSample();
  bool checked = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<NacaDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* digits = dialog->findChild<QLineEdit*>("naca.digits");
    auto* preview = dialog->findChild<ProfilePreview*>("naca.preview");
    auto* message = dialog->findChild<QLabel*>("naca.message");
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    const auto type = [&](const char* text) {
      digits->selectAll();
      QTest::keyClicks(digits, text);
    };
    // The preview to scale: twice as thick, twice as high.
    type("0012");
    const int thin = PreviewHeight(preview);
    type("0024");
    EXPECT_NEAR(double(PreviewHeight(preview)) / thin, 2, 0.15);
    type("2x12");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(message->text().startsWith("naca:2x12 : profil NACA inconnu"));
    EXPECT_EQ(PreviewHeight(preview), 0);
    type("23012");
    auto* closed = dialog->findChild<QCheckBox*>("naca.closed");
    closed->setFocus();
    QTest::keyClick(closed, Qt::Key_Space);
    EXPECT_EQ(message->text(), "NACA 23012 fermé");
    EXPECT_TRUE(ok->isEnabled());
    checked = true;
    QTest::mouseClick(ok, Qt::LeftButton);
  });
  QTest::mouseClick(Field<QToolButton>("tip.profile.naca"), Qt::LeftButton);
  WaitForJob();
  EXPECT_TRUE(checked);
  EXPECT_EQ(Field<QLineEdit>("tip.profile")->text(), "naca:23012:closed");
  EXPECT_EQ(Field<QLabel>("tip.profile.name")->text(), "NACA 23012 fermé");
  EXPECT_TRUE(window->job()->result.ok());
  Shortcut(Qt::Key_Z, Qt::ControlModifier);
  WaitForJob();
  EXPECT_EQ(Field<QLineEdit>("tip.profile")->text(), "naca0012.dat");
}

// Light and dark desktops: the picture takes the palette's background and text, and every
// line, the legend's text and the problems in the status stand out from their background.
TEST_F(AileWindowTest, ColoursReadWellOnLightAndDarkThemes) {
  // The desktop's palette again after the test, whatever its end.
  struct PaletteBack {
    QPalette palette = QApplication::palette();
    ~PaletteBack() { QApplication::setPalette(palette); }
  } palette_back;
  QPalette dark;
  for (const auto& [role, colour] : {std::pair{QPalette::Window, QColor(45, 45, 48)},
                                     {QPalette::WindowText, QColor(220, 220, 220)},
                                     {QPalette::Base, QColor(30, 30, 32)},
                                     {QPalette::AlternateBase, QColor(45, 45, 48)},
                                     {QPalette::Text, QColor(220, 220, 220)},
                                     {QPalette::Button, QColor(53, 53, 56)},
                                     {QPalette::ButtonText, QColor(220, 220, 220)}})
    dark.setColor(role, colour);
  const struct {
    const char* theme;
    QPalette palette;
  } themes[] = {{"clair", QApplication::style()->standardPalette()}, {"sombre", dark}};
  // The most contrasting pixel of an area against a background.
  const auto strongest = [](const QImage& image, const QRect& area, const QColor& background) {
    double best = 1;
    QColor found;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (ContrastRatio(c, background) > best) {
          best = ContrastRatio(c, background);
          found = c;
        }
      }
    return std::pair{best, found};
  };
  // The first problem's text in the status, against the list's background `base`.
  const auto problem = [&](const QColor& base) {
    auto* list = Field<QListWidget>("failures");
    const QImage status = list->viewport()->grab().toImage();
    const QRect first = list->visualItemRect(list->item(0));
    EXPECT_EQ(status.pixelColor(first.right() - 1, first.bottom() - 1), base);
    return strongest(status, first, base);
  };
  for (const auto& theme : themes) {
    SCOPED_TRACE(theme.theme);
    QApplication::setPalette(theme.palette);
    NewWindow();
    OpenSample();
    Press("cut.slow_down", Qt::Key_Space);  // a tower too fast fails
    Type("machine.max_tower_speed", "2");   // a problem in the status

    const QImage image = Picture();
    const PictureColours c = window->view()->colours();
    const QColor base = theme.palette.color(QPalette::Base);
    const QRect front = window->view()->FrontArea();
    EXPECT_EQ(image.pixelColor(front.right() - 2, front.bottom() - 2), base);
    // The wire's paths, wide enough to show their colour whole; the thin lines blend it.
    for (const QColor& line : {c.root_kerf, c.tip_kerf, c.left_tower, c.right_tower}) {
      EXPECT_FALSE(Painted(image, line).isEmpty()) << line.name().toStdString();
      EXPECT_GE(ContrastRatio(line, base), kTextContrast) << line.name().toStdString();
    }
    for (const QColor& line : {c.travel, c.root_profile, c.tip_profile})
      EXPECT_GE(ContrastRatio(line, base), kLineContrast) << line.name().toStdString();
    const QRect legend = window->view()->LegendArea().adjusted(34, 0, 0, 0);
    EXPECT_GE(strongest(image, legend, base).first, kTextContrast);

    const auto [contrast, text] = problem(base);
    EXPECT_GE(contrast, kTextContrast) << text.name().toStdString();
    EXPECT_GT(text.red(), text.green() + 40);  // a problem, in red
  }
  // The desktop going light again under the open window: the problems follow.
  QApplication::setPalette(themes[0].palette);
  ASSERT_EVENTUALLY_EQ(Field<QListWidget>("failures")->palette().color(QPalette::Base),
                       themes[0].palette.color(QPalette::Base));
  EXPECT_GE(problem(themes[0].palette.color(QPalette::Base)).first, kTextContrast);
}

// An edit that takes the job out of the view fits the picture again; one that stays in view
// keeps it, and so does any edit once the user has zoomed or panned.
TEST_F(AileWindowTest, ThePictureRefitsWhenAnEditLeavesTheView) {
  OpenSample();
  WingView* view = window->view();
  const auto all_shown = [&] {
    const QRect kerf = Painted(Picture(), view->colours().root_kerf);
    return !kerf.isEmpty() && view->FrontArea().contains(kerf);
  };
  const ViewTransform fitted = view->transform();
  Type("tip.chord", "140");  // within the view
  EXPECT_EQ(view->transform().ToPixels({0, 0}), fitted.ToPixels({0, 0}));
  EXPECT_DOUBLE_EQ(view->transform().scale(), fitted.scale());

  Type("root.x", "900");  // far beyond the right edge
  EXPECT_LT(view->transform().scale(), fitted.scale());
  EXPECT_TRUE(all_shown());

  const QPointF at(200, 150);
  QWheelEvent wheel(at, view->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &wheel);
  const ViewTransform zoomed = view->transform();
  Type("root.x", "2000");
  EXPECT_EQ(view->transform().ToPixels({0, 0}), zoomed.ToPixels({0, 0}));
  EXPECT_DOUBLE_EQ(view->transform().scale(), zoomed.scale());
  Shortcut(Qt::Key_0, Qt::ControlModifier);  // fitted again, the edits refit again
  Type("root.x", "20");
  Type("root.x", "3000");
  EXPECT_TRUE(all_shown());
}

// The keys in force of two projects are the same, as their files give them.
void ExpectSameKeys(const wing::Project& a, const wing::Project& b, const QString& file) {
  for (const wing::Key& k : wing::Keys()) {
    EXPECT_EQ(wing::KeyText(k, a), wing::KeyText(k, b))
        << wing::KeyTag(k) << " in " << file.toStdString();
  }
}

// A storm of edits through the panel, undos and redos, each few steps saved under a new name:
// every saved file opens again, in the program and in the window, as the project saved.
TEST_F(AileWindowTest, EverySavedFileOfAStormOfEditsOpensAgain) {
  std::mt19937 random(20261221);
  const auto pick = [&](int n) { return int(random() % unsigned(n)); };
  std::vector<const wing::Key*> numbers, optional;
  for (const wing::Key& k : wing::Keys()) {
    if (wing::KindOf(k) == wing::Kind::kNumber) numbers.push_back(&k);
    if (wing::KindOf(k) == wing::Kind::kOptionalNumber) optional.push_back(&k);
  }
  const QStringList models = {"", "2 1.6; 4 1.2", "3 0", "1 1; 1 2", "5 0.5"};
  const QStringList axes = {"XYZA", "xyuv", "XYZ", "ABCD", ""};
  const QStringList profiles = {"naca2412.dat", "naca0012.dat"};
  int saved = 0;
  for (int step = 0; step < 120; ++step) {
    const QString name = [&]() -> QString {
      switch (pick(9)) {
        case 0:
        case 1:
        case 2: {  // a number, sometimes at an end of its field or at 0
          const wing::Key* k = numbers[pick(int(numbers.size()))];
          const QString field = QString(k->section) + '.' + k->key;
          auto* box = Field<QDoubleSpinBox>(field);
          if (!box->isEnabled()) return {};
          const double ends[] = {
              box->minimum(), box->maximum(), 0,
              box->minimum() + (box->maximum() - box->minimum()) * double(random() % 1000) / 1000};
          Type(field, QString::number(ends[pick(4)], 'f', box->decimals()));
          return field;
        }
        case 3: {  // an optional number on or off (a per-face kerf...), or the mirror
          const wing::Key* k = optional[pick(int(optional.size()))];
          const QString field =
              pick(3) == 0 ? QString("cut.mirror") : QString(k->section) + '.' + k->key + ".on";
          if (!Field<QWidget>(field)->isEnabled()) return {};
          Press(field, Qt::Key_Space);
          return field;
        }
        case 4: {  // a kerf model, or none
          auto* model = Field<QLineEdit>("cut.kerf_model");
          model->setFocus();
          QTest::keyClick(model, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClick(model, Qt::Key_Delete);
          QTest::keyClicks(model, models[pick(int(models.size()))]);
          QTest::keyClick(model, Qt::Key_Return);
          WaitForJob();
          return "cut.kerf_model";
        }
        case 5: {  // the axes typed, the feed chosen
          auto* letters = Field<QComboBox>("gcode.axes");
          letters->setFocus();
          QTest::keyClick(letters, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClick(letters, Qt::Key_Delete);
          QTest::keyClicks(letters, axes[pick(int(axes.size()))]);
          QTest::keyClick(letters, Qt::Key_Return);
          Press("gcode.feed", pick(2) ? Qt::Key_Down : Qt::Key_Up);
          return "gcode.axes";
        }
        case 6: {  // a profile chosen
          const QString section = pick(2) ? "root" : "tip";
          answers.push_back(path(profiles[pick(2)]));
          QTest::mouseClick(Field<QToolButton>(section + ".profile.choose"), Qt::LeftButton);
          WaitForJob();
          return section + ".profile";
        }
        case 7:
          Shortcut(Qt::Key_Z, Qt::ControlModifier);
          WaitForJob();
          return "undo";
        default:
          Shortcut(Qt::Key_Y, Qt::ControlModifier);
          WaitForJob();
          return "redo";
      }
    }();
    if (step % 5 != 4) continue;
    // Save as, then the file opens in the program and in the window as the project saved.
    const QString file = path(QString("storm-%1.toml").arg(++saved));
    answers.push_back(file);
    Shortcut(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(window->projectFile(), file) << "after " << name.toStdString();
    const wing::Project kept = window->project();
    wing::Project read;
    try {
      read = wing::LoadProject(std::filesystem::path(file.toStdU16String()));
    } catch (const Error& e) {
      ADD_FAILURE() << file.toStdString() << " does not open: " << e.what();
      continue;
    }
    ExpectSameKeys(read, kept, file);
    if (saved % 3 == 0) {
      ASSERT_TRUE(window->OpenProject(file));
      WaitForJob();
      ExpectSameKeys(window->project(), kept, file);
    }
  }
  EXPECT_EQ(saved, 24);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

// A field that cannot be read is a failure in the status naming it, and no export goes while
// it stays; a field that another overrides is disabled.
TEST_F(AileWindowTest, AnUnreadableFieldIsAFailureAndAnOverriddenOneIsDisabled) {
  OpenSample();
  // Under the sample's kerf model, the fixed kerfs are unused.
  for (const char* name : {"cut.kerf", "cut.kerf_root", "cut.kerf_tip"})
    EXPECT_FALSE(Field<QDoubleSpinBox>(name)->isEnabled()) << name;
  auto* model = Field<QLineEdit>("cut.kerf_model");
  model->setFocus();
  QTest::keyClick(model, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(model, "2 1,6; 4 abc");
  QTest::keyClick(model, Qt::Key_Return);
  WaitForJob();
  const QStringList failures = Failures();
  ASSERT_EQ(failures.size(), 1) << failures.join('\n').toStdString();
  EXPECT_TRUE(
      failures[0].startsWith("Découpe, Saignée selon la vitesse ([cut] kerf_model) : "
                             "« 2 1,6; 4 abc » ne se lit pas"))
      << failures[0].toStdString();
  EXPECT_TRUE(failures[0].endsWith("à changer : Découpe, Saignée selon la vitesse"));
  EXPECT_EQ(window->undoStack().count(), 0);
  // It stays through another change, and refuses the exports.
  Type("tip.chord", "140");
  EXPECT_EQ(model->text(), "2 1,6; 4 abc");
  EXPECT_EQ(Failures().size(), 1);
  AnswerNextBox(QMessageBox::Ok);
  Shortcut(Qt::Key_E, Qt::ControlModifier);
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains("[cut] kerf_model")) << boxes[0].toStdString();
  EXPECT_TRUE(asked.filter("Exporter").isEmpty());
  // A click on it goes to the field; emptied, the field reads, and the fixed kerf holds again.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto* list = Field<QListWidget>("failures");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(QApplication::focusWidget(), model);
  QTest::keyClick(model, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(model, Qt::Key_Delete);
  QTest::keyClick(model, Qt::Key_Return);
  WaitForJob();
  EXPECT_EQ(Failures(), QStringList{"Aucun problème : la découpe peut être exportée."});
  EXPECT_TRUE(window->project().cut.kerf_model.empty());
  EXPECT_TRUE(Field<QDoubleSpinBox>("cut.kerf")->isEnabled());
  EXPECT_TRUE(Field<QCheckBox>("cut.kerf_tip.on")->isEnabled());
}

// On a French desktop the problems' numbers are written with its comma, like the summary.
TEST_F(AileWindowTest, TheStatusWritesNumbersTheDesktopsWay) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  NewWindow();
  OpenSample();
  Press("cut.slow_down", Qt::Key_Space);  // a tower too fast fails instead of slowing
  Type("machine.max_tower_speed", "2");
  QLocale::setDefault(before);
  const QString first = Failures().front();
  EXPECT_TRUE(first.contains(" mm/s, plus que 2,000 mm/s")) << first.toStdString();
  EXPECT_FALSE(first.contains(QRegularExpression("[0-9]\\.[0-9]"))) << first.toStdString();
  EXPECT_TRUE(Field<QLabel>("summary")->text().contains("(au plus 2)"));
}

// The G-code beside the picture is the export's text; its current line is the simulation's
// move, kept in view, and any line a run on the machine names.
TEST_F(AileWindowTest, TheGcodePanelFollowsTheSimulation) {
  OpenSample();
  GcodePanel* gcode = window->gcode();
  ASSERT_NE(gcode, nullptr);
  EXPECT_TRUE(gcode->isVisible());
  EXPECT_EQ(gcode->toPlainText().toUtf8(), FiltracWing(path("wing.toml"), "gcode"));
  const QStringList lines = gcode->toPlainText().split('\n');
  EXPECT_EQ(gcode->currentLine(), -1);  // at home, before the first move

  // The line highlighted, on screen: its pixels carry the current line's colour.
  const auto shown = [&](int line) {
    const QTextBlock block = gcode->document()->findBlockByNumber(line);
    const QRect rect = gcode->cursorRect(QTextCursor(block));
    if (!gcode->viewport()->rect().contains(rect.center())) return false;
    // The line's row, between its glyphs, in the current line's colour, and no other.
    const QImage image = gcode->viewport()->grab().toImage();
    const QRgb colour = CurrentLineColour(gcode->palette()).rgb();
    int lit = 0, elsewhere = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) == colour)
          ++(y >= rect.top() && y <= rect.bottom() ? lit : elsewhere);
    return lit > image.width() && elsewhere == 0;
  };
  auto* slider = Field<QSlider>("simulation");
  slider->setValue(slider->maximum() / 2);
  const Timeline timeline(window->job()->result.moves);
  const WireAt wire = timeline.At(double(slider->value()) / kSimulationStepsPerSecond);
  const int middle = gcode->currentLine();
  ASSERT_GT(middle, 0);
  EXPECT_TRUE(lines[middle].startsWith("G1 ")) << lines[middle].toStdString();
  EXPECT_TRUE(
      lines[middle].contains("X" + QString::fromStdString(wing::GcodeNumber(
                                       window->job()->result.moves[wire.move - 1].left_tower.x))))
      << lines[middle].toStdString();
  EXPECT_TRUE(shown(middle));
  QTest::keyClick(slider, Qt::Key_End);
  EXPECT_GT(gcode->currentLine(), middle);
  EXPECT_TRUE(lines[gcode->currentLine()].startsWith("G0 "));
  EXPECT_TRUE(shown(gcode->currentLine()));

  // The machine's line, as a run would give it.
  gcode->SetCurrentLine(3);
  EXPECT_EQ(gcode->currentLine(), 3);
  EXPECT_TRUE(shown(3));

  // No G-code while the cut has problems.
  Press("cut.slow_down", Qt::Key_Space);  // a tower too fast fails
  Type("machine.max_tower_speed", "2");
  EXPECT_TRUE(gcode->toPlainText().startsWith("(pas de G-code"))
      << gcode->toPlainText().toStdString();
  EXPECT_EQ(gcode->currentLine(), -1);
}

// The spars' group: a spar added, edited and removed with the mouse and the keyboard, each one
// undo step; a slot that cannot be cut is a failure whose click goes to its own spar's field.
TEST_F(AileWindowTest, SparsAreAddedEditedAndRemovedFromThePanel) {
  OpenSample();
  const QImage before = Picture();
  QTest::mouseClick(Field<QPushButton>("spar.add"), Qt::LeftButton);
  WaitForJob();
  ASSERT_EQ(window->project().spars.size(), 1u);
  EXPECT_EQ(window->undoStack().count(), 1);
  EXPECT_NE(Picture(), before);  // the slot is in the drawn cut
  QTRY_VERIFY(window->findChild<QDoubleSpinBox*>("spar.1.depth") != nullptr);
  Type("spar.1.width", "8");
  EXPECT_DOUBLE_EQ(window->project().spars[0].width, 8);
  auto* side = Field<QComboBox>("spar.1.side");
  side->setFocus();
  QTest::keyClick(side, Qt::Key_Down);
  WaitForJob();
  EXPECT_EQ(window->project().spars[0].side, wing::SparSide::kBottom);
  EXPECT_EQ(window->undoStack().count(), 3);

  // Too deep: a failure naming the key, and its click goes to the spar's depth.
  Type("spar.1.depth", "60");
  const QStringList failures = Failures();
  ASSERT_FALSE(failures.isEmpty());
  EXPECT_TRUE(failures[0].contains("[[spar]] depth (longeron 1)")) << failures[0].toStdString();
  EXPECT_TRUE(failures[0].endsWith("à changer : Longerons, Profondeur"))
      << failures[0].toStdString();
  auto* list = Field<QListWidget>("failures");
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(QApplication::focusWidget(), Field<QDoubleSpinBox>("spar.1.depth"));

  // A second spar, then the first removed: the second is now the first.
  QTest::mouseClick(Field<QPushButton>("spar.add"), Qt::LeftButton);
  WaitForJob();
  QTRY_VERIFY(window->findChild<QPushButton*>("spar.1.remove") != nullptr);
  QTest::mouseClick(Field<QPushButton>("spar.1.remove"), Qt::LeftButton);
  WaitForJob();
  ASSERT_EQ(window->project().spars.size(), 1u);
  EXPECT_DOUBLE_EQ(window->project().spars[0].width, wing::Spar().width);
  QTRY_COMPARE(window->findChild<QDoubleSpinBox*>("spar.1.width")->value(), wing::Spar().width);
  EXPECT_EQ(window->findChild<QWidget*>("spar.2"), nullptr);
  // Undone: the first comes back with its own values.
  Shortcut(Qt::Key_Z, Qt::ControlModifier);
  WaitForJob();
  ASSERT_EQ(window->project().spars.size(), 2u);
  QTRY_COMPARE(window->findChild<QDoubleSpinBox*>("spar.1.depth")->value(), 60.0);
  QTRY_COMPARE(window->findChild<QDoubleSpinBox*>("spar.1.width")->value(), 8.0);
}

// The three-panel wing: its planform drawn from above with the panel being cut, stepped from
// panel to panel with the buttons, each step one undo step; the faces' keys the stations give
// are off in the panel, and a station added from the panel shows in the planform.
TEST_F(AileWindowTest, ThePlanformShowsThePanelAndStepsFromPanelToPanel) {
  QFile::copy(QString(FILTRAC_EXAMPLES) + "/wing3.filtrac.toml", path("wing3.toml"));
  answers.push_back(path("wing3.toml"));
  Shortcut(Qt::Key_O, Qt::ControlModifier);
  WaitForJob();
  ASSERT_EQ(window->project().stations.size(), 3u);
  const QStringList none = {"Aucun problème : la découpe peut être exportée."};
  EXPECT_EQ(Failures(), none);
  EXPECT_FALSE(Field<QDoubleSpinBox>("root.chord")->isEnabled());
  EXPECT_TRUE(Field<QDoubleSpinBox>("root.pivot")->isEnabled());
  EXPECT_NE(window->findChild<QWidget*>("wing.station.3"), nullptr);

  auto* views = Field<QTabWidget>("views");
  views->setCurrentWidget(Field<QWidget>("planform"));
  auto* canvas = Field<QWidget>("planform.canvas");
  // The panel's filled columns: from 400 to 800 of 0 to 1100 mm of span.
  const auto panel_columns = [&] {
    const QImage image = canvas->grab().toImage();
    int left = image.width(), right = -1;
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height(); ++y)
        if (image.pixelColor(x, y) == colours::kPanel) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    const double span = (canvas->width() - 32) / 1100.0;  // the planform is the wider
    return std::pair((left - 16) / span, (right - 16) / span);
  };
  QTRY_VERIFY(panel_columns().second > 0);
  auto [from, to] = panel_columns();
  EXPECT_NEAR(from, 400, 12);
  EXPECT_NEAR(to, 800, 12);
  EXPECT_TRUE(Field<QLabel>("planform.panel")->text().contains("400"));

  QTest::mouseClick(Field<QPushButton>("planform.next"), Qt::LeftButton);
  WaitForJob();
  EXPECT_EQ(window->project().wing.from, 800);
  EXPECT_EQ(window->project().wing.to, 1100);
  EXPECT_FALSE(Field<QPushButton>("planform.next")->isEnabled());  // the tip's panel
  EXPECT_EQ(Failures(), none);
  std::tie(from, to) = panel_columns();
  EXPECT_NEAR(from, 800, 12);
  EXPECT_NEAR(to, 1100, 12);
  QTest::mouseClick(Field<QPushButton>("planform.previous"), Qt::LeftButton);
  WaitForJob();
  QTest::mouseClick(Field<QPushButton>("planform.previous"), Qt::LeftButton);
  WaitForJob();
  EXPECT_EQ(window->project().wing.from, 0);
  EXPECT_EQ(window->project().wing.to, 400);
  EXPECT_FALSE(Field<QPushButton>("planform.previous")->isEnabled());
  EXPECT_EQ(window->undoStack().count(), 3);
  Shortcut(Qt::Key_Z, Qt::ControlModifier);
  WaitForJob();
  EXPECT_EQ(window->project().wing.from, 400);

  // A fourth station, beyond the last: the planform reaches it.
  QTest::mouseClick(Field<QPushButton>("wing.station.add"), Qt::LeftButton);
  WaitForJob();
  ASSERT_EQ(window->project().stations.size(), 4u);
  EXPECT_EQ(window->project().stations[3].span, 1200);
  EXPECT_TRUE(Field<QPushButton>("planform.next")->isEnabled());
}

}  // namespace
}  // namespace filtrac::aile
