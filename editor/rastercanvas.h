// The canvas over a 32-bit pixel buffer that the drawing area shows. Plain C++: the shell
// wraps Pixels() in an image without copying or converting.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "editor/canvas.h"

namespace filtrac {

// Pixel rules (every coordinate is an int anywhere in its range; only the pixels inside the
// buffer are painted, and the work depends on the visible part only, not on how far away the
// endpoints or boxes lie):
//
// FillRect(l, t, r, b) paints l <= x < r, t <= y < b with the brush; an empty or inverted
// rectangle paints nothing.
//
// LineTo(x1, y1) from the pen position (x0, y0), with dx = x1 - x0, dy = y1 - y0:
//   |dx| >= |dy| (x-major): for i = 0 .. |dx|-1 it paints
//     x = x0 + i*sign(dx),  y = y0 + floor((2*i*dy + |dx|) / (2*|dx|)),
//   i.e. y is i*dy/|dx| rounded to the nearest integer, a half going towards +y.
//   |dx| < |dy| (y-major): for i = 0 .. |dy|-1 it paints
//     y = y0 + i*sign(dy),  x = x0 + floor((2*i*dx + |dy|) / (2*|dy|)),
//   a half going towards +x.
//   The end pixel (x1, y1) is never painted, so a zero-length line paints nothing; the pen
//   then stands at (x1, y1). Example: (0,0) -> (4,2) paints (0,0) (1,1) (2,1) (3,2): at i = 1
//   and i = 3 the exact y is 0.5 and 1.5, and both halves go towards +y. The rounding depends
//   on the position only, so the reverse line (4,2) -> (0,0) paints the same pixels apart
//   from the ends: (4,2) (3,2) (2,1) (1,1).
//
// Ellipse(l, t, r, b): the box is normalised by swapping inverted sides; an empty box paints
// nothing. A pixel (x, y) of the box is inside when its centre (x + 0.5, y + 0.5) lies in or
// on the ellipse with centre ((l+r)/2, (t+b)/2) and semi-axes (r-l)/2, (b-t)/2, i.e.
//     (2x+1-(l+r))^2 * (b-t)^2 + (2y+1-(t+b))^2 * (r-l)^2 <= (r-l)^2 * (b-t)^2,
// decided exactly for any box. An inside pixel with one of its four neighbours not inside
// belongs to the outline (pen); the other inside pixels are the interior (brush). Outline
// and interior belong to the ellipse, not to the buffer: a pixel on the buffer's edge stays
// interior when its neighbour beyond the edge is inside. Example, the editor's 6x6 mark
// Ellipse(154, 448, 160, 454), columns 154..159, rows 448..453:
//     .####.
//     #oooo#
//     #oooo#
//     #oooo#
//     #oooo#
//     .####.
// (the corner (154, 448) has (2*154+1-314)^2*36 + (2*448+1-902)^2*36 = 1800 > 1296.)
class RasterCanvas final : public Canvas {
 public:
  // A width x height buffer (negative sizes count as 0) filled with `fill`; the brush starts
  // in `fill`, the pen black, the pen position at (0, 0).
  explicit RasterCanvas(int width, int height, Color fill = Rgb(240, 240, 240));

  // New size, all pixels `fill`; pen, brush and pen position are kept. The buffer is only
  // made when something is painted or the pixels are read: a blank area shown at start-up
  // needs no megabytes of fill.
  void Resize(int width, int height, Color fill);

  int Width() const override { return width_; }
  int Height() const override { return height_; }

  // Width()*Height() pixels 0xFFRRGGBB, row-major, top row first, rows without padding:
  // the memory layout of a 32-bit RGB image with 4*Width() bytes per line.
  const std::uint32_t* Pixels() const {
    MakeBuffer();
    return pixels_.data();
  }
  // While nothing has been painted since the last Resize, the colour of every pixel
  // (0x00RRGGBB), so that it can be shown without the buffer.
  std::optional<Color> BlankColor() const;

  // 0x00RRGGBB of a pixel inside the buffer.
  Color PixelAt(int x, int y) const;

  void FillRect(int left, int top, int right, int bottom) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Ellipse(int left, int top, int right, int bottom) override;

  void SetPenColor(Color color) override;
  void SetBrushColor(Color color) override;

 private:
  // Fills the buffer with the blank colour if it is not made yet.
  void MakeBuffer() const;
  // Paints one run of a row, clipped to the buffer.
  void PaintRun(std::int64_t y, std::int64_t from, std::int64_t to, std::uint32_t pixel);

  int width_ = 0;
  int height_ = 0;
  // Made on demand (see Resize); the pixels are the same either way.
  mutable std::vector<std::uint32_t> pixels_;
  mutable bool blank_ = false;
  std::uint32_t blankPixel_ = 0;
  std::uint32_t pen_;
  std::uint32_t brush_;
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace filtrac
