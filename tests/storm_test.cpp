// An event storm: random presses, moves and releases of every button in every mode, keys,
// typed values good, bad and huge, resizes, grid toggles, cut data and exports, with every
// error box answered, and the editor's invariants checked after each step.
//
// FILTRAC_STORM_STEPS sets the length (500 steps by default), FILTRAC_STORM_SEED the seed
// (a fresh one by default); a failure names the seed and the last steps, so that
//   FILTRAC_STORM_SEED=<seed> FILTRAC_STORM_STEPS=<n> gui_tests --gtest_filter=EventStorm.*
// replays it. Under AddressSanitizer with freed memory filled, a use of freed memory shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <algorithm>
#include <deque>
#include <random>
#include <sstream>

#include "editor/rastercanvas.h"
#include "editor/redrawview.h"
#include "eventually.h"
#include "fakeview.h"
#include "guitest.h"
#include "numbers/numbertext.h"
#include "output/cutdata.h"
#include "output/cutfile.h"
#include "shell/errorbox.h"

namespace filtrac {
namespace {

using testing::DialogAnswerer;
using testing::MainWindowTest;

unsigned long EnvironmentNumber(const char* name, unsigned long fallback) {
  bool ok = false;
  const unsigned long value = qEnvironmentVariable(name).toULong(&ok);
  return ok ? value : fallback;
}

// Texts for the X, Y and speed fields: numbers, and texts that do not read.
const char* const kTypedTexts[] = {"0",     "12.5",  "-3",     "0.0001", "250",     "-75.25", "1e3",
                                   "1e39",  "1e-40", "",       "abc",    "1,5",     "-",      "E5",
                                   "1 000", " 7 ",   "0x10",   "nan",    "inf",     "2",      "0.5",
                                   "-2",    "1e-30", "+.5e+1", "1e4933", "\xc3\xa9"};
// Numbers too large for the pixels or near the end of the stored range: once one is in the
// path every redraw fails, so they come more rarely (and each program lives a while only).
const char* const kHugeTexts[] = {"5.4e8", "-6e8", "3e9", "1e38", "-1e38", "1.7e38"};

// The messages an error box may show: the editor's own, and nothing else.
bool KnownMessage(const QString& text) {
  static const QStringList fixed = {"Débordement flottant.", "Division flottante par zéro.",
                                    "Opération flottante incorrecte.",
                                    "La vitesse doit être supérieure à zéro."};
  return fixed.contains(text) || text.startsWith("Ne peut créer le fichier ") ||
         (text.startsWith("'") && text.endsWith("' n'est pas une valeur flottante correcte."));
}

// A redraw outside the window, with the window's grid setting.
class PictureView : public testing::CanvasOnlyView {
 public:
  PictureView(Canvas& canvas, bool grid) : CanvasOnlyView(canvas), grid_(grid) {}
  bool GridChecked() const override { return grid_; }

 private:
  bool grid_;
};

std::string ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(missing)";
}

class EventStorm : public MainWindowTest {
 protected:
  EventStorm() : seed(EnvironmentNumber("FILTRAC_STORM_SEED", std::random_device{}())) {
    random.seed(seed);
    QDir(folder.path()).mkdir("prog");  // the working file is written too
    answerer.onFileDialog = [this](QFileDialog& dialog) { AnswerSaveDialog(dialog); };
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
  QPoint SomewhereOnTheArea() {
    return {Between(-5, area()->width() + 5), Between(-5, area()->height() + 5)};
  }
  QString TypedText() {
    if (Pick(4) == 0) return QString::number(Between(-20000, 20000) / 16.0, 'f', 4);
    if (Pick(10) == 0) return kHugeTexts[Pick(std::size(kHugeTexts))];
    return QString::fromUtf8(kTypedTexts[Pick(std::size(kTypedTexts))]);
  }

  // Answers each export's dialog once, though it may still show while it closes.
  void AnswerSaveDialog(QFileDialog& dialog) {
    if (dialogAnswered) return;
    dialogAnswered = true;
    auto* nameBox = dialog.findChild<QLineEdit*>("fileNameEdit");
    const int choice = Pick(4);
    if (nameBox == nullptr || choice == 0) {
      dialog.reject();
      return;
    }
    nameBox->setText(choice == 1 ? temporary("missing/out.cut") : temporary("out.cut"));
    static_cast<QDialog&>(dialog).accept();
    exportTarget = dialog.selectedFiles().value(0);  // what the program writes
  }

  void Note(const std::string& step) {
    history.push_back(step);
    if (history.size() > 25) history.pop_front();
  }

  // One random user action; returns what it was.
  std::string Act() {
    std::ostringstream step;
    const int kind = Pick(20);
    if (kind < 2) {
      const char* buttons[] = {"ButtonAdd", "ButtonModify", "ButtonMove"};
      const char* button = buttons[Pick(3)];
      click(button);
      step << "click " << button;
    } else if (kind < 6) {
      const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
      const Qt::MouseButton b = buttons[Pick(3)];
      const QPoint p = SomewhereOnTheArea();
      QTest::mousePress(area(), b, {}, p);
      held |= b;
      step << "press " << b << " at " << p.x() << "," << p.y();
    } else if (kind < 10) {
      const int moves = Between(1, 6);
      for (int i = 0; i < moves; ++i) {
        const QPoint p = SomewhereOnTheArea();
        move(p.x(), p.y(), held);
        step << "move " << p.x() << "," << p.y() << " held " << held << "; ";
      }
    } else if (kind < 12) {
      const Qt::MouseButton b = held & Qt::LeftButton    ? Qt::LeftButton
                                : held & Qt::RightButton ? Qt::RightButton
                                                         : Qt::MiddleButton;
      const QPoint p = SomewhereOnTheArea();
      QTest::mouseRelease(area(), b, {}, p);
      held = Qt::NoButton;  // a release ends whatever drag there was
      released = true;
      step << "release " << b << " at " << p.x() << "," << p.y();
    } else if (kind < 15) {
      const Qt::Key keys[] = {Qt::Key_Home, Qt::Key_End,    Qt::Key_Left,   Qt::Key_Right,
                              Qt::Key_Up,   Qt::Key_Down,   Qt::Key_PageUp, Qt::Key_PageDown,
                              Qt::Key_A,    Qt::Key_Return, Qt::Key_Escape};
      const Qt::Key k = keys[Pick(std::size(keys))];
      key(k);
      step << "key " << k;
    } else if (kind < 17) {
      const char* fields[] = {"EditX", "EditY", "EditSpeed"};
      const char* name = fields[Pick(3)];
      const QString text = TypedText();
      field(name)->selectAll();
      const bool ascii =
          std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
      if (ascii && text.size() < 12 && Pick(2) == 0) {  // typed key by key
        field(name)->clear();
        QTest::keyClicks(field(name), text);
      } else {
        field(name)->setText(text);
      }
      const char* enterIn = Pick(2) == 0 ? "EditX" : "EditY";
      key(Qt::Key_Return, enterIn);
      step << "type '" << text.toStdString() << "' in " << name << ", Enter in " << enterIn;
    } else if (kind == 17) {
      const int choice = Pick(4);
      if (choice == 0) {
        form1->resize(Between(200, 1200), Between(150, 900));
        step << "resize to " << form1->width() << "x" << form1->height();
      } else if (choice == 1) {
        click("Button1");
        refreshed = true;
        step << "Rafraichir";
      } else {
        action("Grille1")->trigger();
        step << "grid toggle";
      }
    } else if (kind == 18) {
      action("Donnescut1")->trigger();
      generated = true;
      step << "Donnees cut";
    } else {
      dialogAnswered = false;
      action("Export")->trigger();
      generated = true;
      step << "export to '" << exportTarget.toStdString() << "'";
    }
    return step.str();
  }

  // Lets deferred boxes and layouts run, until no box is open or held back; every box is
  // answered meanwhile.
  void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    ASSERT_EVENTUALLY(QApplication::activeModalWidget() == nullptr && !ErrorBoxDeferral::Waiting());
  }

  // The invariants that hold after every step, and those of a step that showed no error.
  void CheckInvariants(std::size_t errorsBefore, int lastPointBefore, Mode modeExpected) {
    const EditorState& s = form1->state();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a box left open";
    EXPECT_EQ(s.path.PointX[0].value(), 0);
    EXPECT_EQ(s.path.PointY[0].value(), 0);
    EXPECT_GE(s.path.LastPoint, lastPointBefore) << "points are never removed";
    EXPECT_GE(s.path.LastPoint, 1);
    EXPECT_GE(s.CurrentPoint, 1);
    EXPECT_GE(s.StepExponent, 0);
    EXPECT_GE(s.Zoom.value(), 0.3L) << "the zoom's floor";
    EXPECT_EQ(s.Mode, modeExpected);
    if (released) {
      EXPECT_EQ(s.PressedButton, MouseButton::None) << "a release ends the drag";
    }
    EXPECT_EQ(area()->canvas().Width(), std::max(area()->width(), 1));
    EXPECT_EQ(area()->canvas().Height(), std::max(area()->height(), 1));
    for (std::size_t i = errorsBefore; i < answerer.errors.size(); ++i) {
      EXPECT_TRUE(KnownMessage(answerer.errors[i].text)) << answerer.errors[i].text.toStdString();
    }
    if (answerer.errors.size() != errorsBefore) return;

    // No error: what the step made is exactly what the editor's rules give.
    if (refreshed) {
      EditorState expected = s;
      expected.ComputeOrigins(area()->width(), area()->height());
      EXPECT_EQ(s.OriginX.value(), expected.OriginX.value());
      EXPECT_EQ(s.OriginY.value(), expected.OriginY.value());
      EXPECT_EQ(field("EditPointer")->text().toStdString(), IntegerText(s.CurrentPoint));
      EXPECT_EQ(field("EditX")->text().toStdString(),
                RealToText(format, s.path.PointX[s.CurrentPoint]));
      EXPECT_EQ(field("EditY")->text().toStdString(),
                RealToText(format, s.path.PointY[s.CurrentPoint]));
      // The picture is exactly what a redraw of the state draws.
      RasterCanvas direct(area()->width(), area()->height(),
                          area()->palette().color(QPalette::Button).rgb() & 0xFFFFFF);
      PictureView view(direct, action("Grille1")->isChecked());
      EditorState copy = s;
      RedrawView(copy, view);
      const QImage redrawn(reinterpret_cast<const uchar*>(direct.Pixels()), direct.Width(),
                           direct.Height(), direct.Width() * 4, QImage::Format_RGB32);
      EXPECT_TRUE(picture() == redrawn) << "the picture differs from a redraw of the state";
    }
    if (generated) {
      const std::vector<std::string> lines = GenerateCutData(s.path, s.Speed, format);
      EXPECT_EQ(formCut->Lines(), lines);
      EXPECT_EQ(ReadBytes(workingFile()), CutFileText(lines));
      if (!exportTarget.isEmpty()) {
        EXPECT_EQ(ReadBytes(exportTarget), CutFileText(lines));
      }
    }
  }

  // A new program in place of the old one, as at start-up: the old one's windows are
  // destroyed with whatever they still had going.
  void RestartProgram() {
    program = std::make_unique<Program>(format);
    form1 = &program->Form1;
    formCut = &program->FormCut;
    form1->setWorkingFile(QFile::encodeName(workingFile()).toStdString());
    form1->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form1));
    held = Qt::NoButton;
  }

  Mode ModeAfter(const std::string& step, Mode before) {
    if (step == "click ButtonAdd") return Mode::Add;
    if (step == "click ButtonModify") return Mode::Modify;
    if (step == "click ButtonMove") return Mode::MoveZoom;
    return before;
  }

  unsigned long seed;
  std::mt19937 random;
  DialogAnswerer answerer;
  Qt::MouseButtons held = Qt::NoButton;
  bool released = false, refreshed = false, generated = false, dialogAnswered = false;
  QString exportTarget;
  std::deque<std::string> history;
};

TEST_F(EventStorm, RandomActionsKeepTheInvariants) {
  const unsigned long steps = EnvironmentNumber("FILTRAC_STORM_STEPS", 500);
  SCOPED_TRACE("storm seed " + std::to_string(seed) + " (FILTRAC_STORM_SEED)");
  Mode mode = Mode::Add;
  unsigned long restart = Between(50, 400), programs = 1;  // the step at which a new program starts
  for (unsigned long n = 0; n < steps; ++n) {
    if (n == restart) {
      RestartProgram();
      mode = Mode::Add;
      Note(std::to_string(n) + ": a new program");
      restart += Between(50, 400);
      ++programs;
    }
    const std::size_t errorsBefore = answerer.errors.size();
    const int lastPointBefore = form1->state().path.LastPoint;
    released = refreshed = generated = false;
    exportTarget.clear();
    const std::string step = Act();
    Settle();
    std::string boxes;
    for (std::size_t i = errorsBefore; i < answerer.errors.size(); ++i)
      boxes += " [box: " + answerer.errors[i].text.toStdString() + "]";
    Note(std::to_string(n) + ": " + step + boxes);
    mode = ModeAfter(step, mode);
    CheckInvariants(errorsBefore, lastPointBefore, mode);
    if (HasFailure()) {
      std::string last;
      for (const auto& h : history) last += "  " + h + "\n";
      ADD_FAILURE() << "storm seed " << seed << ", failed at step " << n << " of " << steps
                    << "; the last steps:\n"
                    << last;
      return;
    }
  }
  RecordProperty("seed", std::to_string(seed));
  std::printf("storm: %lu steps, seed %lu, %zu error boxes answered, %lu programs\n", steps, seed,
              answerer.errors.size(), programs);
}

}  // namespace
}  // namespace filtrac
