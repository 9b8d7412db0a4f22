// RedrawView's strokes, in order, for known states.
#include <gtest/gtest.h>

#include "editor/redrawview.h"
#include "fakeview.h"
#include "numbers/errors.h"

namespace filtrac {
namespace {

using testing::FakeView;
using testing::Stroke;

std::vector<Stroke> GreyStrokes(const std::vector<Stroke>& strokes) {
  std::vector<Stroke> grey;
  bool pen_grey = false;
  for (const Stroke& s : strokes) {
    if (s.kind == Stroke::Pen) pen_grey = s.a == static_cast<int>(kGridColor);
    if (pen_grey && s.kind != Stroke::Pen) grey.push_back(s);
  }
  return grey;
}

// On the 713 x 502 start view, x mm lies at column Round(4x + 156.5) = 4x + 156 for every
// multiple of 10 (a half going to the even column) and y mm at row 451 - 4y.
TEST(RedrawView, StartUpViewDrawsGridMarkAndNoPath) {
  EditorState state;
  state.Init(713, 502);
  FakeView view;
  EXPECT_FALSE(state.Drawn);
  RedrawView(state, view);
  EXPECT_TRUE(state.Drawn);  // the state says so, not the focus

  std::vector<Stroke> expected = {{Stroke::Fill, 0, 0, 713, 502},
                                  {Stroke::Pen, static_cast<int>(kGridColor)}};
  for (int i = -4; i <= 14; ++i) {  // x = -40 ... 140 mm, bottom edge to top edge
    expected.push_back({Stroke::Move, 40 * i + 156, 502});
    expected.push_back({Stroke::Line, 40 * i + 156, 0});
  }
  for (int j = -1; j <= 11; ++j) {  // y = -10 ... 110 mm, left edge to right edge
    expected.push_back({Stroke::Move, 0, 451 - 40 * j});
    expected.push_back({Stroke::Line, 713, 451 - 40 * j});
  }
  expected.push_back({Stroke::Pen, static_cast<int>(kMarkColor)});
  expected.push_back({Stroke::Ellipse, 154, 448, 160, 454});  // around pixel (156.5, 451)
  expected.push_back({Stroke::Move, 156, 451});
  expected.push_back({Stroke::Pen, static_cast<int>(kPathColor)});
  expected.push_back({Stroke::Line, 156, 451});  // point 1 to itself
  EXPECT_EQ(view.canvas.strokes, expected);

  EXPECT_EQ(state.OriginX.value(), 39.125L);
  EXPECT_EQ(state.OriginY.value(), -12.75L);
  EXPECT_EQ(view.FieldText(Field::EditX), "0.000000");
  EXPECT_EQ(view.FieldText(Field::EditY), "0.000000");
  EXPECT_EQ(view.FieldText(Field::EditPointer), "2");
  EXPECT_EQ(view.focus_count, 1);
  EXPECT_EQ(view.repaint_count, 1);
}

TEST(RedrawView, GridOffDrawsOnlyMarkAndPath) {
  EditorState state;
  state.Init(713, 502);
  FakeView view;
  view.grid = false;
  RedrawView(state, view);
  EXPECT_TRUE(GreyStrokes(view.canvas.strokes).empty());
  EXPECT_EQ(view.canvas.strokes.size(), 6u);  // fill, pen, mark, move, pen, line
}

TEST(RedrawView, PathRunsFromPointOneWithTheMarkOnTheSelection) {
  EditorState state;
  state.Init(713, 502);
  state.path.LastPoint = 3;
  state.path.PointX.Set(1, Ext(10));
  state.path.PointX.Set(2, Ext(20));
  state.path.PointY.Set(2, Ext(10));
  state.path.PointX.Set(3, Ext(-12.5L));
  state.CurrentPoint = 3;
  FakeView view;
  view.grid = false;
  RedrawView(state, view);
  const std::vector<Stroke> tail(view.canvas.strokes.begin() + 2, view.canvas.strokes.end());
  // -12.5 mm: 4 * -12.5 + 156.5 = 106.5 -> 106; mark box 103.5 .. 109.5 -> 104 .. 110.
  const std::vector<Stroke> expected = {{Stroke::Ellipse, 104, 448, 110, 454},
                                        {Stroke::Move, 196, 451},
                                        {Stroke::Pen, static_cast<int>(kPathColor)},
                                        {Stroke::Line, 196, 451},
                                        {Stroke::Line, 236, 411},
                                        {Stroke::Line, 106, 451}};
  EXPECT_EQ(tail, expected);
  EXPECT_EQ(view.FieldText(Field::EditX), "-12.500000");
}

// The number of grid lines follows the visible range of multiples of 10 mm.
TEST(RedrawView, ZoomedViewsDrawTheVisibleLines) {
  struct Case {
    long double zoom;
    std::size_t vertical, horizontal;
  } cases[] = {
      // OriginX = -50 + 713 / 0.6: i from Round(-113.83) = -114 to Round(123.83) = 124;
      // OriginY = 50 - 502 / 0.6: j from Round(-78.67) = -79 to Round(88.67) = 89.
      {0.3L, 239, 169},
      // Only x = 50 and y = 50 are near the centre.
      {1024, 1, 1},
  };
  for (const auto& c : cases) {
    EditorState state;
    state.Init(713, 502);
    state.Zoom = Ext(c.zoom);
    FakeView view;
    RedrawView(state, view);
    std::size_t vertical = 0, horizontal = 0;
    const auto grey = GreyStrokes(view.canvas.strokes);
    for (std::size_t k = 0; k + 1 < grey.size(); k += 2) {
      (grey[k].a == grey[k + 1].a ? vertical : horizontal)++;
    }
    EXPECT_EQ(vertical, c.vertical) << static_cast<double>(c.zoom);
    EXPECT_EQ(horizontal, c.horizontal) << static_cast<double>(c.zoom);
  }
}

TEST(RedrawView, LargeZoomPutsTheCentreLineAtTheCentre) {
  EditorState state;
  state.Init(713, 502);
  state.Zoom = Ext(1024);  // every offset exact in binary
  FakeView view;
  RedrawView(state, view);
  const auto grey = GreyStrokes(view.canvas.strokes);
  ASSERT_EQ(grey.size(), 4u);
  // x = 50 mm: (50 - 50 + 713 / 2048) * 1024 = 356.5 -> 356; y = 50 mm: 502 - 251 = 251.
  EXPECT_EQ(grey[0], (Stroke{Stroke::Move, 356, 502}));
  EXPECT_EQ(grey[2], (Stroke{Stroke::Move, 0, 251}));
}

TEST(RedrawView, APixelBeyondThe32BitRangeStopsTheRedraw) {
  EditorState state;
  state.Init(713, 502);
  state.path.PointX.Set(2, Ext(1e38L));
  FakeView view;
  EXPECT_THROW(RedrawView(state, view), InvalidOperationError);
  EXPECT_EQ(view.FieldText(Field::EditX), "1E38");  // written before the failure
  EXPECT_EQ(view.focus_count, 0);
  EXPECT_EQ(view.repaint_count, 1);  // what was drawn before it is shown
  EXPECT_FALSE(state.Drawn);
}

}  // namespace
}  // namespace filtrac
