// The main window: its controls, and the picture that a redraw leaves in the drawing area.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "editor/redrawview.h"
#include "eventually.h"
#include "fakeview.h"
#include "guitest.h"
#include "shell/errorbox.h"

namespace filtrac {
namespace {

using testing::MainWindowTest;

constexpr QRgb kGrey = 0x808080, kGreen = 0x008000, kBlack = 0x000000;

// Pixels of a colour, leaving out those in `except`.
std::size_t CountColour(const QImage& image, QRgb colour, QRect except = {}) {
  std::size_t n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      n += (image.pixel(x, y) & 0xFFFFFF) == colour && !except.contains(x, y);
    }
  }
  return n;
}

TEST_F(MainWindowTest, CaptionAreaAndControls) {
  EXPECT_EQ(form1->windowTitle(), "Filtrac Version Beta 0.1");
  EXPECT_EQ(area()->size(), QSize(713, 502));
  EXPECT_EQ(form1->centralWidget(), area());

  struct Control {
    const char* name;
    QRect geometry;
    const char* text;
    bool readOnly, frame;
  } controls[] = {
      {"ButtonMove", {0, 0, 75, 25}, "Déplacer Vue", false, true},
      {"ButtonAdd", {80, 0, 75, 25}, "ajouter point", false, true},
      {"ButtonModify", {160, 0, 75, 25}, "Modifier", false, true},
      {"Button1", {240, 0, 75, 25}, "Rafraichir", false, true},
      {"Edit2", {576, 8, 41, 19}, "Point n°", true, false},
      {"EditPointer", {624, 8, 73, 21}, "1", true, true},
      {"Edit1", {600, 32, 17, 19}, "X:", true, false},
      {"EditX", {624, 32, 73, 21}, "0", false, true},
      {"Edit3", {600, 56, 17, 19}, "Y:", true, false},
      {"EditY", {624, 56, 73, 21}, "0", false, true},
      {"Edit4", {536, 80, 89, 19}, "Vitesse en mm/s:", true, false},
      {"EditSpeed", {624, 80, 73, 21}, "2", false, true},
  };
  for (const auto& c : controls) {
    QWidget* w = control<QWidget>(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), area()) << c.name;  // on top of the drawing area
    EXPECT_EQ(w->geometry(), c.geometry) << c.name;
    if (auto* button = qobject_cast<QPushButton*>(w)) {
      EXPECT_EQ(button->text(), QString(c.text)) << c.name;
    } else {
      auto* edit = qobject_cast<QLineEdit*>(w);
      ASSERT_NE(edit, nullptr) << c.name;
      EXPECT_EQ(edit->text(), QString(c.text)) << c.name;
      EXPECT_EQ(edit->isReadOnly(), c.readOnly) << c.name;
      EXPECT_EQ(edit->hasFrame(), c.frame) << c.name;
      if (!c.frame) {  // caption fields in the window's colour
        EXPECT_EQ(edit->palette().color(QPalette::Base), edit->palette().color(QPalette::Window));
      }
    }
  }
}

TEST_F(MainWindowTest, TabOrderFollowsTheDesign) {
  const char* order[] = {"EditX",      "EditY",     "EditPointer",  "EditSpeed",
                         "ButtonMove", "ButtonAdd", "ButtonModify", "Button1",
                         "Edit1",      "Edit2",     "Edit3",        "Edit4"};
  QWidget* w = control<QWidget>(order[0]);
  for (const char* name : order) {
    EXPECT_EQ(w->objectName(), name);
    w = w->nextInFocusChain();
    while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
  }
}

TEST_F(MainWindowTest, StartUpDrawsNothing) {
  const QImage image = picture();
  const QRgb face = image.pixel(0, 0) & 0xFFFFFF;
  EXPECT_EQ(CountColour(image, face), static_cast<std::size_t>(713 * 502));
  EXPECT_EQ(field("EditPointer")->text(), "1");
  EXPECT_FALSE(field("EditPointer")->hasFocus());
}

// One redraw of the start-up state: 19 grey columns at 4x + 156 for x = -40 ... 140 mm (the
// last one, 716, beyond the area), 13 grey rows at 451 - 4y for y = -10 ... 110 mm, the
// green circle around pixel (156.5, 451), no black pixel.
TEST_F(MainWindowTest, RafraichirDrawsTheStartUpView) {
  click("Button1");
  const QImage image = picture();
  for (int x = -40; x <= 140; x += 10) {
    const int column = 4 * x + 156;
    if (column < 0 || column >= 713) continue;
    for (int y : {1, 100, 250, 501}) {
      EXPECT_EQ(image.pixel(column, y) & 0xFFFFFF, kGrey) << column << "," << y;
    }
    EXPECT_NE(image.pixel(column + 1, 200) & 0xFFFFFF, kGrey) << column + 1;
  }
  for (int y = -10; y <= 110; y += 10) {
    const int row = 451 - 4 * y;
    for (int x : {0, 300, 712}) EXPECT_EQ(image.pixel(x, row) & 0xFFFFFF, kGrey) << row;
  }
  // Grey: the 17 visible columns from row 1 to 501 (each line leaves out its end pixel, on
  // row 0) and the 13 rows, less their crossings; the mark's box covers 11 grid pixels.
  const QRect mark(154, 448, 6, 6);
  EXPECT_EQ(CountColour(image, kGrey, mark), 17u * 501 + 13u * 713 - 17u * 13 - 11u);
  EXPECT_GT(CountColour(image, kGreen), 0u);
  for (int y = 440; y < 460; ++y) {
    for (int x = 145; x < 170; ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == kGreen) {
        EXPECT_TRUE(x >= 154 && x < 160 && y >= 448 && y < 454) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(CountColour(image, kBlack), 0u);
  EXPECT_EQ(field("EditX")->text(), "0.000000");
  EXPECT_EQ(field("EditY")->text(), "0.000000");
  EXPECT_EQ(field("EditPointer")->text(), "2");
  EXPECT_TRUE(field("EditPointer")->hasFocus());
}

TEST_F(MainWindowTest, RafraichirGivesTheSamePixelsAsADirectRedraw) {
  click("Button1");
  const QImage viaButton = picture();
  RasterCanvas direct(713, 502, area()->palette().color(QPalette::Button).rgb() & 0xFFFFFF);
  EditorState state;
  state.Init(713, 502);
  testing::CanvasOnlyView view(direct);
  RedrawView(state, view);
  const QImage expected(reinterpret_cast<const uchar*>(direct.Pixels()), 713, 502, 713 * 4,
                        QImage::Format_RGB32);
  EXPECT_EQ(viaButton, expected);
}

TEST_F(MainWindowTest, GridToggleRemovesAndRestoresTheGrey) {
  click("Button1");
  const QImage withGrid = picture();
  QAction* grid = action("Grille1");
  EXPECT_TRUE(grid->isChecked());
  choose("Grille1");
  EXPECT_FALSE(grid->isChecked());
  EXPECT_EQ(CountColour(picture(), kGrey), 0u);
  EXPECT_GT(CountColour(picture(), kGreen), 0u);
  choose("Grille1");
  EXPECT_EQ(picture(), withGrid);
}

TEST_F(MainWindowTest, PathSegmentsPassOverTheMark) {
  // Points 2 and 3 by typed coordinates and Home: (0, 0) -> (10, 0) -> (10, 10).
  key(Qt::Key_Home);  // point 3 (0, 0) joins the path, point 2 is (0, 0)
  key(Qt::Key_End);   // back to point 2
  field("EditX")->setText("10");
  key(Qt::Key_Return, "EditX");
  key(Qt::Key_Home);
  field("EditX")->setText("10");
  field("EditY")->setText("10");
  key(Qt::Key_Return, "EditY");
  const QImage image = picture();
  // Point 1 at (156, 451), point 2 at column 196, point 3 at (196, 411): a horizontal run
  // from 156 to 195 and a vertical one from 451 up to 412, the end pixel left out.
  for (int x = 156; x < 196; ++x) EXPECT_EQ(image.pixel(x, 451) & 0xFFFFFF, kBlack) << x;
  for (int y = 451; y > 411; --y) EXPECT_EQ(image.pixel(196, y) & 0xFFFFFF, kBlack) << y;
  EXPECT_NE(image.pixel(196, 411) & 0xFFFFFF, kBlack);
  EXPECT_EQ(CountColour(image, kBlack), 40u + 40u);
  // The mark on point 3 lies under the path where they cross.
  EXPECT_EQ(image.pixel(196, 413) & 0xFFFFFF, kBlack);
  EXPECT_EQ(image.pixel(195, 413) & 0xFFFFFF, kGreen);
}

TEST_F(MainWindowTest, ResizeRedrawsOnceAPictureExists) {
  form1->resize(900, 700);
  ASSERT_EVENTUALLY_EQ(area()->width(), 900);
  EXPECT_EQ(CountColour(picture(), kGrey), 0u);  // nothing drawn yet
  click("Button1");
  form1->resize(640, 480);
  ASSERT_EVENTUALLY_EQ(area()->width(), 640);
  const QImage image = picture();
  EXPECT_EQ(image.width(), 640);
  EXPECT_GT(CountColour(image, kGrey), 0u);
  EXPECT_GT(CountColour(image, kGreen), 0u);
  // The centre still shows (50, 50): the 50 mm grid column sits in the middle.
  EXPECT_EQ(image.pixel(320, 5) & 0xFFFFFF, kGrey);
}

// A point too far out for the pixels makes every redraw fail. The one that a resize runs
// opens no box inside the resize, whose toolkit code is not built for a nested event loop;
// the box comes once the resize is done, with the same message.
TEST_F(MainWindowTest, AnErrorInTheResizeRedrawShowsItsBoxAfterTheResize) {
  testing::DialogAnswerer answerer;
  click("Button1");
  field("EditX")->setText("1e38");
  key(Qt::Key_Return, "EditX");
  ASSERT_EQ(answerer.errors.size(), 1u);
  const QString message = answerer.errors[0].text;
  EXPECT_EQ(message, "Opération flottante incorrecte.");

  area()->resize(600, 400);  // the resize event is delivered inside this call
  EXPECT_EQ(answerer.errors.size(), 1u);
  ASSERT_EVENTUALLY_EQ(answerer.errors.size(), 2u);
  EXPECT_EQ(answerer.errors[1].text, message);

  // The window's own resize, whose layout moves the drawing area with an animation, while
  // the user goes on resizing with the box open. Where the platform resizes at once (X11),
  // a box inside the first resize let the second one free that animation under it.
  bool resizedInsideTheBox = false;
  answerer.onErrorBox = [&] {
    if (resizedInsideTheBox) return;
    resizedInsideTheBox = true;
    form1->resize(700, 500);
    // Laid out with the box still open.
    ASSERT_EVENTUALLY(area()->width() == 700);
  };
  form1->resize(800, 600);
  ASSERT_EVENTUALLY(resizedInsideTheBox);
  ASSERT_EVENTUALLY_EQ(answerer.errors.size(), 4u);
  ASSERT_EVENTUALLY(!ErrorBoxDeferral::Waiting());
  EXPECT_EQ(answerer.errors.size(), 4u);
  EXPECT_EQ(answerer.errors[3].text, message);
  EXPECT_EQ(area()->width(), 700);
}

// Before the first command the area shows the face colour, below the controls and after a
// repaint too, and its picture holds the same colour.
TEST_F(MainWindowTest, StartsBlankInTheFaceColour) {
  const QRgb face = area()->palette().color(QPalette::Button).rgb() & 0xFFFFFF;
  area()->repaint();
  const QImage shown = area()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect below(0, 110, 713, 392);
  EXPECT_EQ(CountColour(shown.copy(below), face), 713u * 392);
  EXPECT_EQ(CountColour(picture(), face), 713u * 502);
}

TEST_F(MainWindowTest, UncoveringKeepsThePicture) {
  click("Button1");
  const QImage before = picture();
  area()->repaint();
  EXPECT_EQ(area()->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, 100, 500, 300),
            before.copy(0, 100, 500, 300));
}

}  // namespace
}  // namespace filtrac
