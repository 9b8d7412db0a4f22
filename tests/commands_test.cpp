// The editing commands on the start-up state of a 713 x 502 area, where pixel (px, py)
// is the point (px / 4 - 39.125, (502 - py) / 4 - 12.75) mm.
#include <gtest/gtest.h>

#include "editor/commands.h"
#include "fakeview.h"
#include "numberformats.h"
#include "numbers/errors.h"
#include "numbers/numbertext.h"

namespace filtrac {
namespace {

using testing::FakeView;

// Every test gets a new fixture. After Init the path ends at point 1 while point 2 is selected, so
// the selection starts one beyond the end; many expectations below rest on that.
class Commands : public ::testing::Test {
 protected:
  Commands() { s.Init(713, 502); }

  // Coordinates come back as long double, so values with an exact binary form, such as 9.875, can
  // be compared without a tolerance.
  long double X(int k) const { return s.path.PointX[k].value(); }
  long double Y(int k) const { return s.path.PointY[k].value(); }
  void Keys(std::initializer_list<Key> keys) {
    for (Key key : keys) KeyDown(s, view, key);
  }

  EditorState s;
  FakeView view;
};

TEST_F(Commands, ModeButtonsLoadTheirShapeAndSetTheModeWithoutRedraw) {
  ButtonModifyClick(s, view);
  EXPECT_EQ(s.Mode, Mode::Modify);
  ButtonMoveClick(s, view);
  EXPECT_EQ(s.Mode, Mode::MoveZoom);
  ButtonAddClick(s, view);
  EXPECT_EQ(s.Mode, Mode::Add);
  EXPECT_EQ(view.shapes, (std::vector<Mode>{Mode::Modify, Mode::MoveZoom, Mode::Add}));
  // These tests take focus_count as the sign of a redraw, so it must stay 0 here.
  EXPECT_EQ(view.focus_count, 0);
}

TEST_F(Commands, AddClicksAppendAfterTheEndAndKeepTheSelection) {
  // No mode button has been clicked: adding is the mode the editor starts in.
  PaintBoxMouseDown(s, view, MouseButton::Left, 196, 451);  // (9.875, 0)
  EXPECT_EQ(s.path.LastPoint, 2);
  EXPECT_EQ(s.CurrentPoint, 2);  // the new point is also the selected one
  EXPECT_EQ(X(2), 9.875L);
  EXPECT_EQ(Y(2), 0);
  EXPECT_EQ(view.FieldText(Field::EditX), "9.875000");
  PaintBoxMouseUp(s);
  // 100 / 4 - 39.125 = -14.125 and (502 - 300) / 4 - 12.75 = 37.75. The first click's redraw must
  // not have shifted the view, or these values would change.
  PaintBoxMouseDown(s, view, MouseButton::Left, 100, 300);
  EXPECT_EQ(s.path.LastPoint, 3);
  EXPECT_EQ(s.CurrentPoint, 2);
  EXPECT_EQ(X(3), -14.125L);
  EXPECT_EQ(Y(3), 37.75L);
  EXPECT_EQ(view.focus_count, 2);
}

TEST_F(Commands, DoubleClickAppendsTwoPoints) {
  // Each press adds its own point; a second one at the same pixel is not filtered out as a
  // duplicate.
  for (int press = 0; press < 2; ++press) {
    PaintBoxMouseDown(s, view, MouseButton::Left, 160, 440);
    PaintBoxMouseUp(s);
  }
  EXPECT_EQ(s.path.LastPoint, 3);
  EXPECT_EQ(X(2), X(3));
  EXPECT_EQ(Y(2), Y(3));
}

TEST_F(Commands, OtherPressesOnlyRememberButtonAndPosition) {
  for (MouseButton b : {MouseButton::Right, MouseButton::None}) {
    SCOPED_TRACE(b == MouseButton::Right ? "right" : "none");
    PaintBoxMouseDown(s, view, b, 30, 40);
    EXPECT_EQ(s.PressedButton, b);
    EXPECT_EQ(s.LastMouseX, 30);
    EXPECT_EQ(s.LastMouseY, 40);
  }
  EXPECT_EQ(s.path.LastPoint, 1);
  EXPECT_EQ(view.focus_count, 0);
  PaintBoxMouseUp(s);
  EXPECT_EQ(s.PressedButton, MouseButton::None);
}

TEST_F(Commands, ModifyDragPutsTheSelectedPointUnderThePointer) {
  ButtonModifyClick(s, view);
  PaintBoxMouseDown(s, view, MouseButton::Left, 300, 300);
  EXPECT_EQ(X(2), 0);  // the press alone moves nothing
  // The point takes the pointer's position, not the distance dragged: 200 / 4 - 39.125 = 10.875,
  // whereas 100 pixels to the left would have given -25.
  PaintBoxMouseMove(s, view, 200, 451);
  EXPECT_EQ(X(2), 10.875L);
  EXPECT_EQ(Y(2), 0);
  EXPECT_EQ(s.path.LastPoint, 1);  // edited beyond the path end, not added
  EXPECT_EQ(view.FieldText(Field::EditX), "10.875000");
  PaintBoxMouseUp(s);
  // Once the button is released, a move must leave the point alone.
  PaintBoxMouseMove(s, view, 0, 0);
  EXPECT_EQ(X(2), 10.875L);
}

TEST_F(Commands, ZoomDragStopsAtTheFloorAndZoomsInAgain) {
  ButtonMoveClick(s, view);
  // In this mode the right button zooms and the left one pans.
  PaintBoxMouseDown(s, view, MouseButton::Right, 50, 100);
  PaintBoxMouseMove(s, view, 80, 110);  // 10 pixels down: 4 + 1
  EXPECT_EQ(s.Zoom.value(), 5);
  EXPECT_EQ(s.LastMouseX, 50);        // horizontal movement ignored
  // Ten pixels change the zoom by 1, so 5 - 11 would be -6; it is held at 0.3 instead.
  PaintBoxMouseMove(s, view, 80, 0);  // 110 pixels up: far below the floor
  EXPECT_EQ(s.Zoom.value(), Real(Ext(0.3L)).value());
  PaintBoxMouseMove(s, view, 80, 10);
  // The drag goes on from the floor, not from the unclamped -6. The sum is formed in Ext and
  // rounded once by Real, as the stored zoom is, because 0.3 and 0.1 have no exact binary form.
  EXPECT_EQ(s.Zoom.value(), Real(Real(Ext(0.3L)) + Ext(10) * Ext(0.1L)).value());
  // The view centre stays: (-ViewX, ViewY) = (50, 50) after the redraw's origins.
  EXPECT_EQ(RealToText(testing::kPoint, Ext(713) / (Ext(2) * s.Zoom) - s.OriginX), "50.000000");
}

TEST_F(Commands, PanDragMovesTheViewWithThePointer) {
  ButtonMoveClick(s, view);
  PaintBoxMouseDown(s, view, MouseButton::Left, 100, 100);
  PaintBoxMouseMove(s, view, 140, 120);
  // At 4 pixels per mm the drag is 10 mm right and 5 mm down, so ViewX goes from -50 to -40 and
  // ViewY from 50 to 55.
  EXPECT_EQ(s.ViewX.value(), -40);
  EXPECT_EQ(s.ViewY.value(), 55);
  EXPECT_EQ(s.LastMouseX, 140);
  EXPECT_EQ(s.LastMouseY, 120);
  // Half the width in mm is 713 / (2 * 4) = 89.125, which links the origin to the view centre.
  EXPECT_EQ(s.OriginX.value(), -40 + 89.125L);
}

TEST_F(Commands, NavigationKeys) {
  struct Case {
    const char* what;
    std::vector<Key> keys;
    // The step is 10^(2 - exponent) mm: 2 gives 1 mm, 0 gives 100 mm and 3 gives 0.1 mm. Page Down
    // lowers the exponent and stops at 0.
    int current, last, exponent;
    long double x, y;  // of the selected point
  } cases[] = {
      {"Right first adds point 2 at (1, 0)", {Key::Right}, 2, 2, 2, 1, 0},
      {"End first selects point 1", {Key::End}, 1, 1, 2, 0, 0},
      {"End stays at 1", {Key::End, Key::End, Key::End}, 1, 1, 2, 0, 0},
      {"Home past the end adds (0, 0)", {Key::Home, Key::Home}, 4, 4, 2, 0, 0},
      {"arrows", {Key::Up, Key::Up, Key::Left, Key::Down, Key::Left}, 2, 2, 2, -2, 1},
      {"Page Down to 100 mm steps and no further",
       {Key::PageDown, Key::PageDown, Key::PageDown, Key::Right},
       2,
       2,
       0,
       100,
       0},
      {"Page Up to 0.1 mm", {Key::PageUp, Key::Up}, 2, 2, 3, 0, 0.1L},
      {"any other key still adds the point", {Key::Other}, 2, 2, 2, 0, 0},
  };
  for (const auto& c : cases) {
    // A new state and view for each case, since both the path and the focus count build up from
    // key to key.
    EditorState state;
    state.Init(713, 502);
    FakeView v;
    for (Key key : c.keys) KeyDown(state, v, key);
    EXPECT_EQ(state.CurrentPoint, c.current) << c.what;
    EXPECT_EQ(state.path.LastPoint, c.last) << c.what;
    EXPECT_EQ(state.StepExponent, c.exponent) << c.what;
    // The expected value passes through Real too, otherwise 0.1 would differ from the stored
    // coordinate by its rounding.
    EXPECT_EQ(state.path.PointX[c.current].value(), Real(Ext(c.x)).value()) << c.what;
    EXPECT_EQ(state.path.PointY[c.current].value(), Real(Ext(c.y)).value()) << c.what;
    EXPECT_EQ(v.FieldText(Field::EditPointer), IntegerText(c.current)) << c.what;
    // One redraw for each key, even for those that change no coordinate.
    EXPECT_EQ(v.focus_count, static_cast<int>(c.keys.size())) << c.what;
  }
}

TEST_F(Commands, AStepBeyondExtendedPrecisionOverflowsAndChangesNothing) {
  // 10^4932 still fits an 80-bit extended number, whose largest value is about 1.19e4932; 10^4933
  // does not.
  s.StepExponent = 4932;
  Keys({Key::Right});
  EXPECT_EQ(X(2), 0);  // 1e-4930 mm is lost in the store
  s.StepExponent = 4933;
  EXPECT_THROW(Keys({Key::Right}), OverflowError);
  // Point 2 came from the first Right key; the failing one adds nothing.
  EXPECT_EQ(s.path.LastPoint, 2);
  Keys({Key::PageUp});  // Page Up itself never fails
  EXPECT_EQ(s.StepExponent, 4934);
}

TEST_F(Commands, EnterStoresXThenY) {
  view.SetFieldText(Field::EditX, " 12.5");
  view.SetFieldText(Field::EditY, "-3");
  // Up and Home act in KeyDown, but in a number field only Return does anything.
  for (Key other : {Key::Other, Key::Up, Key::Home}) NumericValue(s, view, other);  // nothing
  EXPECT_EQ(X(2), 0);
  EXPECT_EQ(view.focus_count, 0);
  NumericValue(s, view, Key::Return);
  EXPECT_EQ(X(2), 12.5L);
  EXPECT_EQ(Y(2), -3);
  // Typing edits the selected point 2 without extending the path to it.
  EXPECT_EQ(s.path.LastPoint, 1);
  EXPECT_EQ(view.FieldText(Field::EditX), "12.500000");
  EXPECT_EQ(view.focus_count, 1);
}

TEST_F(Commands, EnterStopsAtTheFirstBadField) {
  view.SetFieldText(Field::EditX, "7");
  // The decimal separator is a point, so a comma makes the text invalid. X is stored before Y is
  // read, and nothing rolls it back.
  view.SetFieldText(Field::EditY, "1,5");
  EXPECT_THROW(NumericValue(s, view, Key::Return), ConversionError);
  EXPECT_EQ(X(2), 7);  // X already changed
  EXPECT_EQ(Y(2), 0);
  EXPECT_EQ(view.focus_count, 0);  // no redraw

  // An empty field is an error, not zero. It stops the command before the valid 5 in Y is stored.
  view.SetFieldText(Field::EditX, "");
  view.SetFieldText(Field::EditY, "5");
  EXPECT_THROW(NumericValue(s, view, Key::Return), ConversionError);
  EXPECT_EQ(X(2), 7);
  EXPECT_EQ(Y(2), 0);
}

TEST_F(Commands, TypedValuesBeyondTheRangeFail) {
  view.SetFieldText(Field::EditX, "1e39");
  EXPECT_THROW(NumericValue(s, view, Key::Return), OverflowError);
  // At 4 pixels per mm, 1e9 mm is about 4e9 pixels, while 2^31 is about 2.1e9. The store comes
  // before the conversion to pixels, so the point keeps the value although the call throws.
  view.SetFieldText(Field::EditX, "1e9");  // stored, but its pixel is beyond 2^31
  EXPECT_THROW(NumericValue(s, view, Key::Return), InvalidOperationError);
  EXPECT_EQ(X(2), 1e9L);
}

}  // namespace
}  // namespace filtrac
