// The raster canvas: buffer layout, and the exact pixels of rectangles, lines and ellipses,
// near and far from the buffer.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editor/rastercanvas.h"

namespace filtrac {
namespace {

// The colours differ from each other so that a pixel tells which step painted it last: the initial
// fill, the pen or the brush.
constexpr Color kFill = Rgb(240, 240, 240);
constexpr Color kPen = Rgb(20, 30, 200);
constexpr Color kBrush = Rgb(250, 130, 0);

// The references below work in wider arithmetic than the canvas does, as a cross-check.
__extension__ typedef __int128 Int128;

// C++ division truncates towards zero, so a quotient with a remainder is lowered by one when the
// signs differ: -4 / 8 gives 0 and becomes -1. The divisor must not be zero, and the result must
// fit in 64 bits.
std::int64_t FloorDiv(Int128 n, Int128 d) {
  Int128 q = n / d;
  if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
  return static_cast<std::int64_t>(q);
}

// A colour other than the three shows as "?", which no expected picture contains, so a wrong
// colour cannot pass for background.
char Symbol(Color c) {
  if (c == kFill) return '.';
  if (c == kPen) return '#';
  if (c == kBrush) return 'o';
  return '?';
}

// A part of the canvas as text: "." background, "#" pen, "o" brush, one line per row.
std::string Picture(const RasterCanvas& canvas, int left, int top, int width, int height) {
  // The part is not clipped here, so callers keep it within the canvas.
  std::string text;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) text += Symbol(canvas.PixelAt(x, y));
    text += '\n';
  }
  return text;
}

std::string Picture(const RasterCanvas& canvas) {
  return Picture(canvas, 0, 0, canvas.Width(), canvas.Height());
}

// Ends each row with a newline, the last one too, as Picture does; the two strings can then be
// compared directly.
std::string Rows(std::initializer_list<const char*> rows) {
  std::string text;
  for (const char* row : rows) (text += row) += '\n';
  return text;
}

// Neither setter moves the pen, so a line drawn without a MoveTo starts at (0, 0).
RasterCanvas Coloured(int width, int height) {
  RasterCanvas canvas(width, height, kFill);
  canvas.SetPenColor(kPen);
  canvas.SetBrushColor(kBrush);
  return canvas;
}

// Row by row from the top, the same order as the y * width + x index of the reference functions,
// so that whole vectors can be compared.
std::vector<Color> Contents(const RasterCanvas& canvas) {
  std::vector<Color> colors;
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) colors.push_back(canvas.PixelAt(x, y));
  }
  return colors;
}

TEST(RasterCanvasBuffer, PixelsAreOpaqueRgbRowMajor) {
  RasterCanvas canvas(4, 3, Rgb(1, 2, 3));
  ASSERT_EQ(canvas.Width(), 4);
  ASSERT_EQ(canvas.Height(), 3);
  canvas.SetBrushColor(Rgb(0x12, 0x34, 0x56));
  // The right and bottom edges are excluded, so this covers the single pixel (2, 1), index 1 * 4 +
  // 2 = 6. The raw words carry 0xFF in the top byte, while PixelAt returns the colour without it.
  canvas.FillRect(2, 1, 3, 2);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(canvas.Pixels()[i], i == 1 * 4 + 2 ? 0xFF123456u : 0xFF010203u) << i;
  }
  EXPECT_EQ(canvas.PixelAt(2, 1), 0x123456u);
  EXPECT_EQ(canvas.PixelAt(3, 2), 0x010203u);
}

TEST(RasterCanvasBuffer, StartsWithBlackPenAndTheFillAsBrush) {
  RasterCanvas canvas(5, 4, kFill);
  // The 4x3 ellipse has outline rows ".##.", "#..#" and ".##.". The line then adds (0, 0), (0, 1)
  // and (0, 2) and stops before (0, 3), which fills the two left corners and leaves the last row
  // empty.
  canvas.Ellipse(0, 0, 4, 3);  // its interior is painted in the brush: invisible
  canvas.LineTo(0, 3);         // the pen starts at (0, 0)
  std::string picture;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      const Color c = canvas.PixelAt(x, y);
      // Symbol has no character for black, so this test builds its own picture.
      picture += c == kFill ? '.' : c == Rgb(0, 0, 0) ? '#' : '?';
    }
    picture += '\n';
  }
  EXPECT_EQ(picture, Rows({"###..", "#..#.", "###..", "....."}));
}

TEST(RasterCanvasBuffer, ResizeRefillsAndKeepsPenBrushAndPosition) {
  RasterCanvas canvas = Coloured(3, 2);
  // Fills the old buffer with the brush so that any pixel surviving the resize would show as "o".
  canvas.FillRect(0, 0, 3, 2);
  canvas.MoveTo(1, 1);
  canvas.Resize(5, 3, kFill);
  ASSERT_EQ(canvas.Width(), 5);
  ASSERT_EQ(canvas.Height(), 3);
  EXPECT_EQ(Picture(canvas), Rows({".....", ".....", "....."}));
  // Drawn without setting anything again: the line starts at the (1, 1) given before the resize,
  // in the old pen colour, and the rectangle uses the old brush.
  canvas.LineTo(4, 1);
  canvas.FillRect(0, 2, 2, 3);
  EXPECT_EQ(Picture(canvas), Rows({".....", ".###.", "oo..."}));
  canvas.Resize(0, 0, kFill);
  EXPECT_EQ(canvas.Width(), 0);
  canvas.LineTo(-3, 7);  // nothing to paint on, nothing to fail
  canvas.Ellipse(-1, -1, 2, 2);
  canvas.FillRect(-1, -1, 2, 2);
}

// A resized canvas is blank, one colour, until something lands on it; each primitive then
// paints exactly what it paints on a buffer already made (by reading the pixels first).
TEST(RasterCanvasBuffer, BlankUntilPaintedThenTheSamePixels) {
  // Each shape here misses the buffer on a different side. The canvas must stay blank, because a
  // shape that was clipped away has changed no pixel.
  RasterCanvas canvas = Coloured(4, 3);
  EXPECT_EQ(canvas.BlankColor(), kFill);
  canvas.FillRect(-5, 0, 0, 3);  // left of the buffer
  canvas.MoveTo(-1, -1);
  canvas.LineTo(9, -1);        // above it
  canvas.Ellipse(5, 0, 9, 3);  // right of it
  EXPECT_EQ(canvas.BlankColor(), kFill) << "nothing landed";
  EXPECT_EQ(Picture(canvas), Rows({"....", "....", "...."}));
  canvas.Resize(4, 3, kBrush);
  EXPECT_EQ(canvas.BlankColor(), kBrush);
  EXPECT_EQ(canvas.PixelAt(3, 2), kBrush);

  const struct {
    const char* what;
    // Lambdas without captures convert to plain function pointers, so the table needs no
    // std::function.
    void (*paint)(RasterCanvas&);
  } primitives[] = {
      {"rectangle", [](RasterCanvas& c) { c.FillRect(1, 1, 3, 9); }},
      {"line", [](RasterCanvas& c) { c.LineTo(3, 2); }},
      {"ellipse", [](RasterCanvas& c) { c.Ellipse(0, 0, 4, 3); }},
  };
  for (const auto& primitive : primitives) {
    SCOPED_TRACE(primitive.what);
    RasterCanvas blank = Coloured(4, 3), made = Coloured(4, 3);
    blank.Resize(4, 3, kFill);
    made.Resize(4, 3, kFill);
    // Reading through Pixels() is what turns the blank canvas into a real buffer, so this line has
    // to come before the paint call. Without it both canvases would take the same route and the
    // comparison would prove nothing.
    ASSERT_EQ(made.Pixels()[11], 0xFF000000u | kFill);
    EXPECT_EQ(made.BlankColor(), std::nullopt) << "its pixels were read";
    primitive.paint(blank);
    primitive.paint(made);
    EXPECT_EQ(blank.BlankColor(), std::nullopt);
    EXPECT_EQ(Picture(blank), Picture(made));
    // Two canvases that both painted nothing would also be equal, so this requires a visible
    // result.
    EXPECT_NE(Picture(blank), Rows({"....", "....", "...."}));
    // Compares the raw words as well, since a picture would not show a difference in the top byte.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(blank.Pixels()[i], made.Pixels()[i]) << i;
  }
}

// From INT_MIN to INT_MAX the width is 2^32 - 1, which an int cannot hold, so the edges must be
// clipped before any size is taken from them. An inverted rectangle paints nothing, unlike an
// inverted ellipse box, whose corners are swapped.
TEST(RasterCanvasFillRect, PaintsTheHalfOpenRectangleClipped) {
  struct Case {
    const char* what;
    int l, t, r, b;
    std::string picture;
  } cases[] = {
      {"inside", 1, 1, 4, 3, Rows({"......", ".ooo..", ".ooo..", "......"})},
      {"over the top left", -5, -5, 2, 2, Rows({"oo....", "oo....", "......", "......"})},
      {"over the bottom right", 4, 2, 100, 100, Rows({"......", "......", "....oo", "....oo"})},
      {"whole range", INT_MIN, INT_MIN, INT_MAX, INT_MAX,
       Rows({"oooooo", "oooooo", "oooooo", "oooooo"})},
      {"no width", 2, 1, 2, 3, Rows({"......", "......", "......", "......"})},
      {"no height", 1, 3, 5, 3, Rows({"......", "......", "......", "......"})},
      {"inverted", 4, 3, 1, 1, Rows({"......", "......", "......", "......"})},
      {"beyond the right", 6, 0, 9, 4, Rows({"......", "......", "......", "......"})},
      {"above", 0, -3, 6, 0, Rows({"......", "......", "......", "......"})},
  };
  for (const Case& c : cases) {
    RasterCanvas canvas = Coloured(6, 4);
    canvas.FillRect(c.l, c.t, c.r, c.b);
    EXPECT_EQ(Picture(canvas), c.picture) << c.what;
  }
}

// The axis with the longer distance advances one pixel per step, and the other coordinate is
// rounded to the nearest pixel, halves going to the larger value in either direction. So (0, 0) to
// (4, 2) and its reverse share (1, 1), (2, 1) and (3, 2) and differ only in which end is left out.
TEST(RasterCanvasLine, PaintsEveryPixelButTheEndHalvesTowardsPlus) {
  struct Case {
    const char* what;
    int x0, y0, x1, y1;
    std::string picture;
  } cases[] = {
      {"horizontal, rightwards", 1, 2, 5, 2,
       Rows({".......", ".......", ".####..", ".......", "......."})},
      {"horizontal, leftwards", 5, 2, 1, 2,
       Rows({".......", ".......", "..####.", ".......", "......."})},
      {"vertical, downwards", 3, 0, 3, 4,
       Rows({"...#...", "...#...", "...#...", "...#...", "......."})},
      {"vertical, upwards", 3, 4, 3, 0,
       Rows({".......", "...#...", "...#...", "...#...", "...#..."})},
      {"diagonal", 0, 0, 4, 4, Rows({"#......", ".#.....", "..#....", "...#...", "......."})},
      {"diagonal, reversed", 4, 4, 0, 0,
       Rows({".......", ".#.....", "..#....", "...#...", "....#.."})},
      {"diagonal, up and right", 1, 4, 5, 0,
       Rows({".......", "....#..", "...#...", "..#....", ".#....."})},
      // y = 0.5 and 1.5 at x = 1 and 3 go down.
      {"shallow", 0, 0, 4, 2, Rows({"#......", ".##....", "...#...", ".......", "......."})},
      {"shallow, reversed", 4, 2, 0, 0,
       Rows({".......", ".##....", "...##..", ".......", "......."})},
      // y = 2.5 and 1.5 at x = 1 and 3 go down here too.
      {"shallow, rising", 0, 3, 4, 1,
       Rows({".......", ".......", "..##...", "##.....", "......."})},
      // x = 1.5 and 2.5 at y = 1 and 3 go right.
      {"steep", 1, 0, 3, 4, Rows({".#.....", "..#....", "..#....", "...#...", "......."})},
      {"steep, reversed", 3, 4, 1, 0,
       Rows({".......", "..#....", "..#....", "...#...", "...#..."})},
      {"steep, leftwards", 4, 0, 2, 4,
       Rows({"....#..", "....#..", "...#...", "...#...", "......."})},
      {"zero length", 3, 2, 3, 2, Rows({".......", ".......", ".......", ".......", "......."})},
      {"one pixel", 2, 2, 3, 3, Rows({".......", ".......", "..#....", ".......", "......."})},
      {"out through the left", 3, 1, -4, 4,
       Rows({".......", "..##...", "##.....", ".......", "......."})},
      {"in through the right", 10, 0, 3, 3,
       Rows({".......", ".......", ".....##", "....#..", "......."})},
      {"in through the top", 2, -3, 4, 4,
       Rows({"...#...", "...#...", "...#...", "....#..", "......."})},
      {"out through the bottom", 1, 2, 3, 9,
       Rows({".......", ".......", ".#.....", ".#.....", "..#...."})},
      // x = 3 is the half y = 2.5.
      {"across, both ends outside", -10, -3, 16, 8,
       Rows({".......", "#......", ".##....", "...###.", "......#"})},
      {"along the outside", -5, -1, 10, -1,
       Rows({".......", ".......", ".......", ".......", "......."})},
      {"past a corner", 8, -2, 12, 9,
       Rows({".......", ".......", ".......", ".......", "......."})},
  };
  for (const Case& c : cases) {
    RasterCanvas canvas = Coloured(7, 5);
    canvas.MoveTo(c.x0, c.y0);
    EXPECT_EQ(Picture(canvas), Rows({".......", ".......", ".......", ".......", "......."}))
        << c.what << ": MoveTo painted";
    canvas.LineTo(c.x1, c.y1);
    EXPECT_EQ(Picture(canvas), c.picture) << c.what;
  }
}

// Each segment leaves out its end, and the next one paints that pixel as its start: (4, 1) comes
// from the second line and (4, 4) from the third. The zero-length line paints nothing and leaves
// the position alone, so the last line still starts at (5, 5).
TEST(RasterCanvasLine, ContinuesFromWhereTheLastOneEnded) {
  RasterCanvas canvas = Coloured(6, 6);
  canvas.MoveTo(1, 1);
  canvas.LineTo(4, 1);
  canvas.LineTo(4, 4);
  canvas.LineTo(1, 1);
  canvas.MoveTo(5, 5);
  canvas.LineTo(5, 5);
  canvas.LineTo(0, 5);
  EXPECT_EQ(Picture(canvas), Rows({"......", ".####.", "..#.#.", "...##.", "....#.", ".#####"}));
}

// Walks every step of the rule, painting the steps that land inside.
std::vector<Color> EveryStep(int width, int height, std::int64_t x0, std::int64_t y0,
                             std::int64_t x1, std::int64_t y1) {
  std::vector<Color> colors(static_cast<std::size_t>(width * height), kFill);
  const std::int64_t dx = x1 - x0, dy = y1 - y0;
  const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  // Equal distances count as x-major. With both zero, n is 0 and the loop never runs, so there is
  // no division by zero.
  const bool xMajor = adx >= ady;
  const std::int64_t n = xMajor ? adx : ady;
  for (std::int64_t i = 0; i < n; ++i) {
    std::int64_t x, y;
    if (xMajor) {
      x = x0 + (dx < 0 ? -i : i);
      // Adding adx before dividing by 2 * adx rounds i * dy / adx to the nearest integer, halves
      // up. From (0, 3) to (4, 1), step 1 gives (-4 + 4) / 8 = 0 and stays at y = 3, while step 2
      // gives -4 / 8, which must floor to -1 for y = 2; truncation would leave it at 3.
      y = y0 + FloorDiv(Int128{2} * i * dy + adx, Int128{2} * adx);
    } else {
      y = y0 + (dy < 0 ? -i : i);
      x = x0 + FloorDiv(Int128{2} * i * dx + ady, Int128{2} * ady);
    }
    if (x >= 0 && x < width && y >= 0 && y < height) colors[y * width + x] = kPen;
  }
  return colors;
}

TEST(RasterCanvasLine, FarEndpointsPaintWhatEveryStepWould) {
  constexpr int kWidth = 23, kHeight = 17;
  // The fixed seed makes a failing case come back on the next run with the same library.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> near(-12, 30), far(-100000, 100000), squash(1, 64);
  std::uniform_int_distribution<int> insideX(0, kWidth - 1), insideY(0, kHeight - 1);
  for (int k = 0; k < 400; ++k) {
    // Short lines near the buffer, and lines ending at or passing through a pixel p of it
    // with one or both ends far away, at slopes from shallow to steep.
    const int px = insideX(random), py = insideY(random);
    // One of the two distances is then divided by up to 64, which gives flat and steep lines. The
    // choice changes every four rounds, so each of the four kinds of line below gets both.
    int fx = far(random), fy = far(random);
    ((k / 4) % 2 == 0 ? fx : fy) /= squash(random);
    int x0 = near(random), y0 = near(random), x1 = px, y1 = py;
    if (k % 4 == 1) {
      x0 = fx, y0 = fy;
    } else if (k % 4 == 2) {
      x0 = px, y0 = py, x1 = fx, y1 = fy;
    } else if (k % 4 == 3) {
      // Mirrors the far end through p, so p is the exact midpoint and the line surely crosses the
      // buffer with both ends chosen far from it.
      x0 = fx, y0 = fy, x1 = 2 * px - fx, y1 = 2 * py - fy;
    }
    RasterCanvas canvas = Coloured(kWidth, kHeight);
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
    // ASSERT stops at the first mismatch, which keeps one fault from printing hundreds of pixel
    // lists.
    ASSERT_EQ(Contents(canvas), EveryStep(kWidth, kHeight, x0, y0, x1, y1))
        << "(" << x0 << "," << y0 << ") -> (" << x1 << "," << y1 << ")";
  }
}

TEST(RasterCanvasLine, LinesAroundTheBufferPaintWhatEveryStepWould) {
  // Both ends anywhere in a band around the buffer: many lines lie wholly beyond one edge,
  // others cross a corner or the whole buffer.
  constexpr int kWidth = 23, kHeight = 17;
  std::mt19937 random(20261220);
  // The band is 30 pixels wide on each side, short enough for EveryStep to walk thousands of lines
  // quickly.
  std::uniform_int_distribution<int> x(-30, kWidth + 30), y(-30, kHeight + 30);
  for (int k = 0; k < 2000; ++k) {
    const int x0 = x(random), y0 = y(random), x1 = x(random), y1 = y(random);
    RasterCanvas canvas = Coloured(kWidth, kHeight);
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
    ASSERT_EQ(Contents(canvas), EveryStep(kWidth, kHeight, x0, y0, x1, y1))
        << "(" << x0 << "," << y0 << ") -> (" << x1 << "," << y1 << ")";
  }
}

// The rule evaluated at each column (or row) of the buffer: for lines too long to walk.
std::vector<Color> AtEachColumn(int width, int height, std::int64_t x0, std::int64_t y0,
                                std::int64_t x1, std::int64_t y1) {
  std::vector<Color> colors(static_cast<std::size_t>(width * height), kFill);
  const std::int64_t dx = x1 - x0, dy = y1 - y0;
  const std::int64_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  if (adx >= ady) {
    for (std::int64_t x = 0; x < width; ++x) {
      // Turns the column back into the step number that EveryStep would have reached there,
      // counted from the start in the direction of travel.
      const std::int64_t i = dx < 0 ? x0 - x : x - x0;
      // Drops columns before the start, and those at or past the end, since the end is not
      // painted. It also protects the division: with adx at 0, no i gets past this test.
      if (i < 0 || i >= adx) continue;
      // Over the full int range i and dy each come close to 2^32, so 2 * i * dy can reach about
      // 2^65 and needs the 128-bit type.
      const std::int64_t y = y0 + FloorDiv(Int128{2} * i * dy + adx, Int128{2} * adx);
      if (y >= 0 && y < height) colors[y * width + x] = kPen;
    }
  } else {
    for (std::int64_t y = 0; y < height; ++y) {
      const std::int64_t i = dy < 0 ? y0 - y : y - y0;
      if (i < 0 || i >= ady) continue;
      const std::int64_t x = x0 + FloorDiv(Int128{2} * i * dx + ady, Int128{2} * ady);
      if (x >= 0 && x < width) colors[y * width + x] = kPen;
    }
  }
  return colors;
}

TEST(RasterCanvasLine, EndpointsAtTheEndsOfTheIntRange) {
  // Exact by hand: the diagonal passes through (0, 0); the other line steps from y = 3 to 4
  // at x = 0, where 2*2^31 + (2^32 - 1) first reaches 2*(2^32 - 1).
  {
    RasterCanvas canvas = Coloured(5, 4);
    canvas.MoveTo(INT_MIN, INT_MIN);
    canvas.LineTo(INT_MAX, INT_MAX);
    EXPECT_EQ(Picture(canvas), Rows({"#....", ".#...", "..#..", "...#."}));
  }
  {
    // One column earlier, at x = -1, the sum is 2^33 - 3, just short of 2^33 - 2, so y would still
    // be 3. An error of one in the step count would therefore show in the first column.
    RasterCanvas canvas = Coloured(5, 6);
    canvas.MoveTo(INT_MIN, 3);
    canvas.LineTo(INT_MAX, 4);
    EXPECT_EQ(Picture(canvas), Rows({".....", ".....", ".....", ".....", "#####", "....."}));
  }
  struct Case {
    int x0, y0, x1, y1;
  } cases[] = {
      {-2000000000, 5, 2000000000, 7},
      {INT_MAX, INT_MIN, INT_MIN, INT_MAX},
      {INT_MAX, 100, INT_MIN, 400},
      {5, INT_MIN, 300, INT_MAX},
      {INT_MIN, INT_MAX, INT_MAX, -7},
      {-1234567890, 2000000000, 713, -2111111111},
      {INT_MAX, INT_MAX, INT_MAX - 1, INT_MIN},
  };
  for (const Case& c : cases) {
    // A larger canvas than in the small pictures, so that a slope slightly off has room to drift
    // by a pixel. Some of the lines miss it altogether, and then both results must be blank.
    RasterCanvas canvas = Coloured(713, 502);
    canvas.MoveTo(c.x0, c.y0);
    canvas.LineTo(c.x1, c.y1);
    EXPECT_EQ(Contents(canvas), AtEachColumn(713, 502, c.x0, c.y0, c.x1, c.y1))
        << "(" << c.x0 << "," << c.y0 << ") -> (" << c.x1 << "," << c.y1 << ")";
  }
}

// A pixel belongs to the ellipse when its centre does, and the right and bottom edges of the box
// are excluded. In the 4x3 box the corner is just outside: with doubled offsets -3 and -2, 9 * 9 +
// 4 * 16 = 145 exceeds 16 * 9 = 144, which gives the "##" top row.
TEST(RasterCanvasEllipse, SmallBoxes) {
  struct Case {
    const char* what;
    int l, t, r, b;
    std::string picture;
  } cases[] = {
      {"1x1", 3, 3, 4, 4,
       Rows({"........", "........", "........", "...#....", "........", "........", "........",
             "........"})},
      {"2x2", 2, 2, 4, 4,
       Rows({"........", "........", "..##....", "..##....", "........", "........", "........",
             "........"})},
      {"3x5", 1, 1, 4, 6,
       Rows({"........", "..#.....", ".#o#....", ".#o#....", ".#o#....", "..#.....", "........",
             "........"})},
      {"3x5, inverted", 4, 6, 1, 1,
       Rows({"........", "..#.....", ".#o#....", ".#o#....", ".#o#....", "..#.....", "........",
             "........"})},
      {"4x3", 2, 2, 6, 5,
       Rows({"........", "........", "...##...", "..#oo#..", "...##...", "........", "........",
             "........"})},
      {"6x6", 1, 1, 7, 7,
       Rows({"........", "..####..", ".#oooo#.", ".#oooo#.", ".#oooo#.", ".#oooo#.", "..####..",
             "........"})},
      // Interior stays interior at the buffer's edge.
      {"6x6 over the left edge", -3, 1, 3, 7,
       Rows({"........", "##......", "oo#.....", "oo#.....", "oo#.....", "oo#.....", "##......",
             "........"})},
      {"no width", 2, 2, 2, 7,
       Rows({"........", "........", "........", "........", "........", "........", "........",
             "........"})},
      {"no height", 1, 4, 7, 4,
       Rows({"........", "........", "........", "........", "........", "........", "........",
             "........"})},
  };
  for (const Case& c : cases) {
    RasterCanvas canvas = Coloured(8, 8);
    canvas.Ellipse(c.l, c.t, c.r, c.b);
    EXPECT_EQ(Picture(canvas), c.picture) << c.what;
  }
}

TEST(RasterCanvasEllipse, TheEditorsMark) {
  RasterCanvas canvas = Coloured(713, 502);
  canvas.Ellipse(154, 448, 160, 454);
  // The box covers columns 154 to 159 and rows 448 to 453; the part shown has one more pixel all
  // round, so paint spilling over the edge would be seen.
  EXPECT_EQ(Picture(canvas, 153, 447, 8, 8),
            Rows({"........", "..####..", ".#oooo#.", ".#oooo#.", ".#oooo#.", ".#oooo#.",
                  "..####..", "........"}));
}

// The rule pixel by pixel, over the buffer only; exact for sides below 2^20.
std::vector<Color> InsideByPixel(int width, int height, std::int64_t l, std::int64_t t,
                                 std::int64_t r, std::int64_t b) {
  // Corners may come in any order. With r < l the sides would be negative and the centre
  // unchanged, so swapping leaves the same ellipse and keeps w and h positive.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  const auto inside = [&](std::int64_t x, std::int64_t y) {
    // Needed for a box with both sides 0, where the inequality below would read 0 <= 0 and hold
    // for every pixel.
    if (l == r || t == b) return false;
    // Everything is doubled to stay in integers: u and v are twice the distance from the pixel's
    // centre to the box's centre. The return line is (u/w)^2 + (v/h)^2 <= 1 multiplied by w^2 *
    // h^2, which for sides of a million is 10^24 and beyond 64 bits.
    const Int128 u = 2 * x + 1 - (l + r), v = 2 * y + 1 - (t + b), w = r - l, h = b - t;
    return u * u * h * h + v * v * w * w <= w * w * h * h;
  };
  std::vector<Color> colors(static_cast<std::size_t>(width * height), kFill);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!inside(x, y)) continue;
      // Only the four side neighbours count. In a 6x6 box, pixel (1, 1) is interior although the
      // corner (0, 0) is outside. Neighbours beyond the buffer are judged by the same formula, so
      // an ellipse cut off by the buffer's edge gets no outline there.
      const bool interior =
          inside(x - 1, y) && inside(x + 1, y) && inside(x, y - 1) && inside(x, y + 1);
      colors[y * width + x] = interior ? kBrush : kPen;
    }
  }
  return colors;
}

TEST(RasterCanvasEllipse, ClippedBoxesMatchThePixelRule) {
  constexpr int kWidth = 20, kHeight = 15;
  struct Case {
    int l, t, r, b;
  } table[] = {
      // Over each edge, over all four, flat, thin, exact, inverted.
      {-5, 3, 8, 10},
      {12, -4, 26, 9},
      {3, 9, 14, 22},
      {-7, -6, 27, 21},
      {2, 2, 19, 3},
      {4, 1, 5, 14},
      {0, 0, 20, 15},
      {17, 12, -3, 2},
      // Large boxes: their left end, a long flat band, a narrow column, and a boundary
      // crossing the buffer diagonally, where the products need all their 128 bits.
      {5, -300000, 1000005, 300014},
      {-100000, -3, 100020, 18},
      {-3, -500000, 9, 500011},
      {-768188, -768191, 131812, 131826},
  };
  std::vector<Case> cases(std::begin(table), std::end(table));
  std::mt19937 random(7);
  // The four coordinates are drawn independently, so inverted and empty boxes turn up as well as
  // ones reaching over the edges of the 20x15 buffer.
  std::uniform_int_distribution<int> coordinate(-8, 28);
  for (int k = 0; k < 300; ++k) {
    cases.push_back(
        {coordinate(random), coordinate(random), coordinate(random), coordinate(random)});
  }
  for (const Case& c : cases) {
    RasterCanvas canvas = Coloured(kWidth, kHeight);
    canvas.Ellipse(c.l, c.t, c.r, c.b);
    ASSERT_EQ(Contents(canvas), InsideByPixel(kWidth, kHeight, c.l, c.t, c.r, c.b))
        << c.l << " " << c.t << " " << c.r << " " << c.b;
  }
}

// The pictures are written by hand because InsideByPixel cannot serve here: with both sides at
// 2^32 - 1, w * w * h * h is close to 2^128 and overflows the signed 128-bit type.
TEST(RasterCanvasEllipse, BoxesAtTheEndsOfTheIntRange) {
  struct Case {
    const char* what;
    int l, t, r, b;
    std::string picture;
  } cases[] = {
      // Near the middle of a long flat band: the top and bottom rows are outline.
      {"wide band", INT_MIN, 2, INT_MAX, 9,
       Rows({"......", "......", "######", "oooooo", "oooooo", "oooooo", "oooooo", "oooooo",
             "######", "......"})},
      // The right end near the middle rows: x = 4 has u = w - 1, so v^2 w^2 <= h^2 (2w - 1)
      // holds for every row shown and x = 4 is outline, x = 3 interior.
      {"right end of a huge box", INT_MIN, INT_MIN, 5, INT_MAX,
       Rows({"oooo#.", "oooo#.", "oooo#.", "oooo#.", "oooo#.", "oooo#.", "oooo#.", "oooo#.",
             "oooo#.", "oooo#."})},
      {"the whole range", INT_MIN, INT_MIN, INT_MAX, INT_MAX,
       Rows({"oooooo", "oooooo", "oooooo", "oooooo", "oooooo", "oooooo", "oooooo", "oooooo",
             "oooooo", "oooooo"})},
      {"far away", INT_MIN, INT_MIN, INT_MIN + 10, INT_MIN + 10,
       Rows({"......", "......", "......", "......", "......", "......", "......", "......",
             "......", "......"})},
      {"inverted and far away", INT_MAX, INT_MAX, INT_MAX - 100, INT_MAX - 1,
       Rows({"......", "......", "......", "......", "......", "......", "......", "......",
             "......", "......"})},
  };
  for (const Case& c : cases) {
    RasterCanvas canvas = Coloured(6, 10);
    canvas.Ellipse(c.l, c.t, c.r, c.b);
    EXPECT_EQ(Picture(canvas), c.picture) << c.what;
  }
}

}  // namespace
}  // namespace filtrac
