// Editing through the real widgets: mouse events on the drawing area, keys in the fields.
// On the start-up view pixel (px, py) is the point (px / 4 - 39.125, (502 - py) / 4 - 12.75).
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QPushButton>
#include <random>

#include "guitest.h"
#include "numberformats.h"
#include "numbers/numbertext.h"
#include "shell/cursorfile.h"

namespace filtrac {
namespace {

using testing::DialogAnswerer;
using testing::MainWindowTest;

using Editing = MainWindowTest;

TEST_F(Editing, FirstAddClickAppendsPointTwoWhichIsSelected) {
  press(196, 451);
  release(196, 451);
  const EditorState& s = form1->state();
  EXPECT_EQ(s.path.LastPoint, 2);
  EXPECT_EQ(s.CurrentPoint, 2);
  EXPECT_EQ(field("EditX")->text(), "9.875000");
  EXPECT_EQ(field("EditY")->text(), "0.000000");
  // The mark now circles the new point, pixel (196, 451): its box is 193..198 x 448..453.
  EXPECT_EQ(pixel(193, 450), 0x008000u);
  EXPECT_EQ(pixel(193, 451), 0x000000u);  // the path from point 1 passes over it
  QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(100, 300));
  EXPECT_EQ(s.path.LastPoint, 3);
  EXPECT_EQ(s.CurrentPoint, 2);
  EXPECT_EQ(s.path.PointX[3].value(), -14.125L);
  EXPECT_EQ(s.path.PointY[3].value(), 37.75L);
}

TEST_F(Editing, RightClickInAddModeChangesNothingElse) {
  QTest::mouseClick(area(), Qt::RightButton, {}, QPoint(50, 60));
  EXPECT_EQ(form1->state().path.LastPoint, 1);
  EXPECT_EQ(form1->state().LastMouseX, 50);
  EXPECT_EQ(form1->state().LastMouseY, 60);
  EXPECT_EQ(field("EditPointer")->text(), "1");  // no redraw
}

TEST_F(Editing, DoubleClickAppendsTwoPointsAtOnePlace) {
  // A double click arrives as a press, a release, then the double-click press.
  QTest::mouseClick(area(), Qt::LeftButton, {}, QPoint(160, 440));
  QTest::mouseDClick(area(), Qt::LeftButton, {}, QPoint(160, 440));
  const EditorState& s = form1->state();
  ASSERT_EQ(s.path.LastPoint, 3);
  EXPECT_EQ(s.path.PointX[2].value(), s.path.PointX[3].value());
  EXPECT_EQ(s.path.PointY[2].value(), s.path.PointY[3].value());
  EXPECT_EQ(s.path.PointX[2].value(), 0.875L);
}

TEST_F(Editing, ModifyDragMovesTheSelectedPointOnFirstMovement) {
  click("ButtonModify");
  EXPECT_EQ(form1->state().Mode, Mode::Modify);
  press(300, 300);
  EXPECT_EQ(form1->state().path.PointX[2].value(), 0);
  move(200, 451, Qt::LeftButton);
  EXPECT_EQ(form1->state().path.PointX[2].value(), 10.875L);
  EXPECT_EQ(field("EditX")->text(), "10.875000");
  EXPECT_EQ(form1->state().path.LastPoint, 1);  // beyond the path end, not added
  release(200, 451);
  move(0, 0, Qt::NoButton);
  EXPECT_EQ(form1->state().path.PointX[2].value(), 10.875L);
}

TEST_F(Editing, ZoomStopsAtTheFloorAndZoomsInAgain) {
  click("ButtonMove");
  press(100, 300, Qt::RightButton);
  move(100, 0, Qt::RightButton);
  EXPECT_EQ(form1->state().Zoom.value(), Real(Ext(0.3L)).value());
  move(130, 10, Qt::RightButton);
  EXPECT_EQ(RealToText(testing::kPoint, form1->state().Zoom), "1.300000");
  release(130, 10, Qt::RightButton);
}

TEST_F(Editing, RightReleaseOutsideTheAreaEndsTheZoom) {
  click("ButtonMove");
  // Through the window, as the window system delivers them: pressed on the area, released
  // over the menu bar. The drawing area still gets the release.
  QWindow* window = form1->windowHandle();
  QTest::mousePress(window, Qt::RightButton, {}, area()->mapTo(form1, QPoint(100, 300)));
  EXPECT_EQ(form1->state().PressedButton, MouseButton::Right);
  QTest::mouseRelease(window, Qt::RightButton, {}, form1->menuBar()->geometry().center());
  EXPECT_EQ(form1->state().PressedButton, MouseButton::None);
  const long double zoom = form1->state().Zoom.value();  // the drag up zoomed out on its way
  move(100, 400, Qt::NoButton);
  EXPECT_EQ(form1->state().Zoom.value(), zoom);
}

TEST_F(Editing, AReleaseTakenByAnErrorBoxStillEndsTheDrag) {
  DialogAnswerer answerer;
  click("ButtonMove");
  field("EditX")->setText("1e9");  // stored, but its pixel lies beyond the 32-bit range
  key(Qt::Key_Return, "EditX");
  ASSERT_EQ(answerer.errors.size(), 1u);
  press(100, 100);
  move(110, 100, Qt::LeftButton);  // each pan step redraws and fails; the box takes the release
  EXPECT_EQ(answerer.errors.size(), 2u);
  const long double viewX = form1->state().ViewX.value();
  move(200, 100, Qt::NoButton);
  EXPECT_EQ(form1->state().PressedButton, MouseButton::None);
  EXPECT_EQ(form1->state().ViewX.value(), viewX);
  EXPECT_EQ(answerer.errors.size(), 2u);
}

TEST_F(Editing, PanMovesThePictureWithThePointer) {
  click("Button1");
  EXPECT_EQ(pixel(356, 300), 0x808080u);  // the 50 mm column
  click("ButtonMove");
  press(100, 100);
  move(120, 120, Qt::LeftButton);
  release(120, 120);
  EXPECT_EQ(form1->state().ViewX.value(), -45);
  EXPECT_EQ(form1->state().ViewY.value(), 55);
  EXPECT_EQ(pixel(376, 300), 0x808080u);  // 20 pixels to the right
  EXPECT_NE(pixel(356, 300), 0x808080u);
}

TEST_F(Editing, NavigationKeysInThePointField) {
  key(Qt::Key_Right);  // the very first key: point 2 becomes (1, 0) and joins the path
  EXPECT_EQ(form1->state().path.LastPoint, 2);
  EXPECT_EQ(field("EditX")->text(), "1.000000");
  key(Qt::Key_End);
  key(Qt::Key_End);  // stays at 1
  EXPECT_EQ(field("EditPointer")->text(), "1");
  for (int i = 0; i < 4; ++i) key(Qt::Key_PageDown);  // 2 -> 0, then stays
  EXPECT_EQ(form1->state().StepExponent, 0);
  key(Qt::Key_Up);
  EXPECT_EQ(field("EditY")->text(), "100.000000");
  for (int i = 0; i < 3; ++i) key(Qt::Key_Home);  // past the end: point 4 at (0, 0)
  EXPECT_EQ(form1->state().path.LastPoint, 4);
  EXPECT_EQ(field("EditPointer")->text(), "4");
  EXPECT_EQ(field("EditX")->text(), "0.000000");
  key(Qt::Key_A);  // any other key redraws too
  EXPECT_TRUE(field("EditPointer")->hasFocus());
}

TEST_F(Editing, AutoRepeatedKeysCountEachTime) {
  QTest::keyPress(field("EditPointer"), Qt::Key_Right);
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(field("EditPointer"), &repeat);
  QTest::keyRelease(field("EditPointer"), Qt::Key_Right);
  EXPECT_EQ(field("EditX")->text(), "2.000000");
}

TEST_F(Editing, TabInThePointFieldOnlyMovesTheFocus) {
  click("Button1");
  key(Qt::Key_Tab);
  EXPECT_EQ(form1->state().path.LastPoint, 1);
  EXPECT_TRUE(field("EditSpeed")->hasFocus());
}

TEST_F(Editing, EnterStoresTheTypedCoordinates) {
  field("EditX")->setText("12.5");
  field("EditY")->setText("-3");
  key(Qt::Key_Return, "EditY");
  EXPECT_EQ(form1->state().path.PointX[2].value(), 12.5L);
  EXPECT_EQ(form1->state().path.PointY[2].value(), -3);
  EXPECT_EQ(field("EditX")->text(), "12.500000");
  EXPECT_TRUE(field("EditPointer")->hasFocus());
}

TEST_F(Editing, EnterWithABadYChangesXOnlyAndShowsTheError) {
  DialogAnswerer answerer;
  field("EditX")->setText("7");
  field("EditY")->setText("1,5");
  key(Qt::Key_Enter, "EditX");
  ASSERT_EQ(answerer.errors.size(), 1u);
  EXPECT_EQ(answerer.errors[0].text, "'1,5' n'est pas une valeur flottante correcte.");
  EXPECT_EQ(form1->state().path.PointX[2].value(), 7);
  EXPECT_EQ(form1->state().path.PointY[2].value(), 0);
  EXPECT_EQ(field("EditX")->text(), "7");  // no redraw rewrote it

  field("EditX")->setText("");
  field("EditY")->setText("5");
  key(Qt::Key_Return, "EditY");
  ASSERT_EQ(answerer.errors.size(), 2u);
  EXPECT_EQ(answerer.errors[1].text, "'' n'est pas une valeur flottante correcte.");
  EXPECT_EQ(form1->state().path.PointX[2].value(), 7);
  EXPECT_EQ(form1->state().path.PointY[2].value(), 0);
}

TEST_F(Editing, ModeButtonsSetThePointerShape) {
  struct Case {
    const char* button;
    Mode mode;
  } cases[] = {
      {"ButtonModify", Mode::Modify}, {"ButtonMove", Mode::MoveZoom}, {"ButtonAdd", Mode::Add}};
  EXPECT_FALSE(area()->cursor().pixmap().isNull());  // add.cur, loaded at start-up
  for (const auto& c : cases) {
    click(c.button);
    EXPECT_EQ(form1->state().Mode, c.mode) << c.button;
    const QCursor expected = ModeCursor(c.mode, QCoreApplication::applicationDirPath());
    ASSERT_FALSE(expected.pixmap().isNull()) << c.button;
    EXPECT_EQ(area()->cursor().hotSpot(), expected.hotSpot()) << c.button;
    EXPECT_EQ(area()->cursor().pixmap().toImage(), expected.pixmap().toImage()) << c.button;
  }
}

// The mode's shape shows over the drawing area only: the buttons on it keep the arrow and the
// fields their own pointers.
TEST_F(Editing, TheControlsOnTheDrawingAreaKeepTheirOwnPointers) {
  for (const char* button : {"ButtonModify", "ButtonMove", "ButtonAdd"}) {
    click(button);
    ASSERT_EQ(area()->cursor().shape(), Qt::BitmapCursor) << button;
    for (const char* name : {"ButtonMove", "ButtonAdd", "ButtonModify", "Button1"})
      EXPECT_EQ(control<QPushButton>(name)->cursor().shape(), Qt::ArrowCursor) << button << name;
    for (const char* name : {"EditX", "EditY", "EditSpeed"})
      EXPECT_EQ(field(name)->cursor().shape(), Qt::IBeamCursor) << button << name;
    for (const char* name : {"EditPointer", "Edit1", "Edit2", "Edit3", "Edit4"})
      EXPECT_EQ(field(name)->cursor().shape(), Qt::ArrowCursor) << button << name;
  }
}

// With no cursor files in the shape folder: the arrow, and the modes still change.
TEST_F(Editing, MissingShapeFilesGiveTheArrowAndKeepTheMode) {
  QTemporaryDir empty;
  form1->setShapeFolder(empty.path());
  EXPECT_EQ(area()->cursor().shape(), Qt::ArrowCursor);
  click("ButtonModify");
  EXPECT_EQ(form1->state().Mode, Mode::Modify);
  EXPECT_EQ(area()->cursor().shape(), Qt::ArrowCursor);
  form1->setShapeFolder(QCoreApplication::applicationDirPath());
  EXPECT_EQ(area()->cursor().shape(), Qt::BitmapCursor);  // cross.cur again
}

// Thousands of random presses, drags and keys keep the invariants.
TEST_F(Editing, RandomSessionKeepsTheInvariants) {
  DialogAnswerer answerer;
  std::mt19937 random(20261220);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const Qt::Key keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                          Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown,
                          Qt::Key_X,    Qt::Key_Escape};
  const char* buttons[] = {"ButtonAdd", "ButtonModify", "ButtonMove", "Button1"};
  const EditorState& s = form1->state();
  int last = s.path.LastPoint;
  for (int step = 0; step < 3000; ++step) {
    const int x = pick(713), y = 30 + pick(470);
    switch (pick(6)) {
      case 0:
        click(buttons[pick(4)]);
        break;
      case 1:
        press(x, y, pick(2) ? Qt::LeftButton : Qt::RightButton);
        break;
      case 2:
        move(x, y, s.PressedButton == MouseButton::Right ? Qt::RightButton : Qt::LeftButton);
        break;
      case 3:
        release(x, y, s.PressedButton == MouseButton::Right ? Qt::RightButton : Qt::LeftButton);
        break;
      default:
        key(keys[pick(10)]);
        break;
    }
    ASSERT_EQ(s.path.PointX[0].value(), 0);
    ASSERT_EQ(s.path.PointY[0].value(), 0);
    ASSERT_GE(s.path.LastPoint, last);
    ASSERT_GE(s.CurrentPoint, 1);
    last = s.path.LastPoint;
    if (field("EditPointer")->text() != "1") {  // after the first redraw
      ASSERT_EQ(field("EditPointer")->text().toStdString(), IntegerText(s.CurrentPoint));
      ASSERT_EQ(field("EditX")->text().toStdString(),
                RealToText(testing::kPoint, s.path.PointX[s.CurrentPoint]));
      ASSERT_EQ(field("EditY")->text().toStdString(),
                RealToText(testing::kPoint, s.path.PointY[s.CurrentPoint]));
    }
  }
  EXPECT_GT(s.path.LastPoint, 50);
}

}  // namespace
}  // namespace filtrac
