// The drawing surface that rendering draws on: integer pixels, a one-pixel solid pen and a
// brush, with the pixel rules of the editor's drawing area.
#pragma once

#include <cstdint>

namespace filtrac {

// 0x00RRGGBB.
using Color = std::uint32_t;

constexpr Color Rgb(int r, int g, int b) {
  return (static_cast<Color>(r) << 16) | (static_cast<Color>(g) << 8) | static_cast<Color>(b);
}

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Fills the pixels left <= x < right, top <= y < bottom with the brush colour.
  virtual void FillRect(int left, int top, int right, int bottom) = 0;

  // Moves the pen without painting.
  virtual void MoveTo(int x, int y) = 0;

  // Paints a line from the pen position to (x, y), without the end pixel itself (so a line
  // of zero length paints nothing), and leaves the pen at (x, y).
  virtual void LineTo(int x, int y) = 0;

  // The ellipse inscribed in the box left <= x < right, top <= y < bottom: its outline in
  // the pen colour, its interior in the brush colour.
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;

  virtual void SetPenColor(Color color) = 0;
  virtual void SetBrushColor(Color color) = 0;
};

}  // namespace filtrac
