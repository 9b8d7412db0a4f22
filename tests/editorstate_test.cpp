// The start values, the origins and the two conversions.
#include <gtest/gtest.h>

#include <string>

#include "editor/editorstate.h"

namespace filtrac {
namespace {

// Checks EditorState first for the values Init leaves, then for converting between pixels and
// millimetres, and last the Coordinates container on its own. Both conversions work from the
// origins, so the tests that convert call Init or ComputeOrigins first.
TEST(EditorState, InitSetsTheStartValues) {
  EditorState s;
  // Init must overwrite these three, so they start with values that differ from the expected ones.
  s.path.LastPoint = 9;
  s.path.PointX.Set(3, Ext(5));
  s.Mode = Mode::Modify;
  s.Init(713, 502);
  EXPECT_EQ(s.path.LastPoint, 1);
  EXPECT_EQ(s.CurrentPoint, 2);
  EXPECT_EQ(s.StepExponent, 2);
  EXPECT_EQ(s.Zoom.value(), 4);
  EXPECT_EQ(s.ViewX.value(), -50);
  EXPECT_EQ(s.ViewY.value(), 50);
  EXPECT_EQ(s.Speed.value(), 2);
  EXPECT_EQ(s.Mode, Mode::Add);
  EXPECT_EQ(s.PressedButton, MouseButton::None);
  EXPECT_EQ(s.path.PointX[3].value(), 0);
  EXPECT_EQ(s.OriginX.value(), 39.125L);  // -50 + 713 / 8
  EXPECT_EQ(s.OriginY.value(), -12.75L);  // 50 - 502 / 8
}

TEST(EditorState, ConversionsBothWays) {
  EditorState s;
  s.Init(713, 502);
  const PixelPoint p = s.ToPixel(Real(), Real(), 502);
  EXPECT_EQ(p.x, 156);  // 156.5 to the even neighbour
  // 502 - (0 + 12.75) * 4 = 451; pixel rows count downwards while millimetres grow upwards.
  EXPECT_EQ(p.y, 451);
  const MmPoint m = s.ToMm(0, 502, 502);
  EXPECT_EQ(m.x.value(), -39.125L);
  EXPECT_EQ(m.y.value(), -12.75L);
}

// Whatever the area's size and zoom, the centre shows (-ViewX, ViewY).
TEST(EditorState, OriginsKeepTheViewCentred) {
  struct Case {
    int w, h;
    long double zoom;
  } cases[] = {{713, 502, 4}, {1, 1, 4}, {1920, 1080, 0.3L}, {640, 2000, 37.5L}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    EditorState s;
    s.Zoom = Ext(c.zoom);
    s.ComputeOrigins(c.w, c.h);
    // The halves are integer divisions: width 713 gives pixel 356, and 356 / 4 - 39.125 = 49.875,
    // off by the whole 0.125 allowed.
    const MmPoint centre = s.ToMm(c.w / 2, c.h / 2, c.h);
    // Within the half pixel that an odd size leaves.
    EXPECT_NEAR(static_cast<double>(centre.x.value()), 50, 0.5 / static_cast<double>(c.zoom));
    EXPECT_NEAR(static_cast<double>(centre.y.value()), 50, 0.5 / static_cast<double>(c.zoom));
  }
}

TEST(EditorState, CoordinatesGrowPastTheOldLimitAndKeepTheStartPoint) {
  Coordinates c;
  EXPECT_EQ(c[5000].value(), 0);  // never written
  c.Set(101, Ext(1.5L));
  c.Set(100000, Ext(-2));
  EXPECT_EQ(c[101].value(), 1.5L);
  EXPECT_EQ(c[100000].value(), -2);
  EXPECT_EQ(c[0].value(), 0);
  // A negative index reads as 0, like one past the written end.
  EXPECT_EQ(c[-1].value(), 0);
}

}  // namespace
}  // namespace filtrac
