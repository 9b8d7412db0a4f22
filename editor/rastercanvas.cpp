#include "editor/rastercanvas.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>

namespace filtrac {
namespace {

using std::int64_t;
using std::uint64_t;

constexpr std::uint32_t Opaque(Color color) {
  return 0xFF000000u | (color & 0x00FFFFFFu);
}

// floor((2*i*d + a) / (2*a)) and the remainder in [0, 2a), for 0 <= i < a <= 2^32 - 1 and
// |d| <= a. 2*i*d can exceed 64 bits, but i*|d| < 2^64 cannot: divide that by a and settle
// the half afterwards. Plain 64-bit arithmetic, so it ports to compilers without __int128.
struct Step {
  int64_t quotient;
  int64_t remainder;
};

Step NearestStep(int64_t i, int64_t d, int64_t a) {
  const uint64_t product = static_cast<uint64_t>(i) * static_cast<uint64_t>(d < 0 ? -d : d);
  const int64_t q = static_cast<int64_t>(product / static_cast<uint64_t>(a));
  const int64_t r = static_cast<int64_t>(product % static_cast<uint64_t>(a));
  if (d >= 0) {
    // i*d/a + 1/2 = q + (2r + a) / 2a.
    const int64_t carry = 2 * r >= a ? 1 : 0;
    return {q + carry, 2 * r + a - 2 * carry * a};
  }
  // -i*|d|/a + 1/2 = -q + (a - 2r) / 2a.
  const int64_t borrow = 2 * r > a ? 1 : 0;
  return {-q - borrow, a - 2 * r + 2 * borrow * a};
}

// Paints i = 0 .. |dm|-1 of a line whose major coordinate m0 + i*sign(dm) runs over
// [0, mLimit) and whose minor coordinate is n0 + NearestStep(i, dn, |dm|), limited to
// [0, nLimit). Only the i whose major coordinate is inside are visited.
void PaintLine(std::uint32_t* pixels, int64_t m0, int64_t n0, int64_t dm, int64_t dn,
               int64_t mLimit, int64_t nLimit, int64_t mStride, int64_t nStride,
               std::uint32_t pen) {
  const int64_t a = dm < 0 ? -dm : dm;
  const int64_t sm = dm < 0 ? -1 : 1;
  const int64_t first = std::max<int64_t>(0, sm > 0 ? -m0 : m0 - (mLimit - 1));
  const int64_t last = std::min(a - 1, sm > 0 ? mLimit - 1 - m0 : m0);
  if (first > last) return;

  const Step start = NearestStep(first, dn, a);
  int64_t m = m0 + first * sm;
  int64_t n = n0 + start.quotient;
  int64_t error = start.remainder;  // 2*i*dn + a - (n - n0) * 2a, kept in [0, 2a)
  const int64_t twoA = 2 * a;
  const int64_t twoD = 2 * dn;
  for (int64_t i = first; i <= last; ++i) {
    if (n >= 0 && n < nLimit) {
      pixels[m * mStride + n * nStride] = pen;
    } else if (dn >= 0 ? n >= nLimit : n < 0) {
      break;  // left the buffer for good
    }
    m += sm;
    error += twoD;
    if (error >= twoA) {
      error -= twoA;
      ++n;
    } else if (error < 0) {
      error += twoA;
      --n;
    }
  }
}

// a*b <= c*d for 64-bit unsigned factors, exactly: the 128-bit products are compared as
// high and low halves.
struct Wide {
  uint64_t high;
  uint64_t low;
};

Wide Multiply(uint64_t a, uint64_t b) {
  const uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32;
  const uint64_t b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
}

bool NotAbove(Wide x, Wide y) {
  return x.high < y.high || (x.high == y.high && x.low <= y.low);
}

// The ellipse of a normalised, non-empty box, row by row. With u = 2x+1-(l+r) and
// v = 2y+1-(t+b) (|u| < w, |v| < h inside the box), the test u^2 h^2 + v^2 w^2 <= w^2 h^2 is
// rewritten as v^2 w^2 <= h^2 (w^2 - u^2): each side is a product of two numbers below 2^64.
class EllipseBox {
 public:
  EllipseBox(int64_t l, int64_t t, int64_t r, int64_t b)
      : l_(l), t_(t), b_(b), sumX_(l + r), sumY_(t + b) {
    const auto w = static_cast<uint64_t>(r - l), h = static_cast<uint64_t>(b - t);
    w2_ = w * w;
    h2_ = h * h;
    centre_ = l + static_cast<int64_t>((w - 1) / 2);  // the pixel with the smallest |u|
  }

  // The inside pixels of row y, [first, end); empty (first >= end) outside the box.
  struct Span {
    int64_t first = 0;
    int64_t end = 0;
  };

  Span Row(int64_t y) const {
    if (y < t_ || y >= b_) return {};
    const uint64_t v = Magnitude(2 * y + 1 - sumY_);
    const Wide lhs = Multiply(v * v, w2_);
    const auto inside = [&](int64_t x) {
      const uint64_t u = Magnitude(2 * x + 1 - sumX_);
      return NotAbove(lhs, Multiply(h2_, w2_ - u * u));
    };
    if (!inside(centre_)) return {};
    // Inside is monotone from the left edge to the centre; the row is symmetric about it.
    int64_t lo = l_, hi = centre_;
    while (lo < hi) {
      const int64_t mid = lo + (hi - lo) / 2;
      if (inside(mid)) {
        hi = mid;
      } else {
        lo = mid + 1;
      }
    }
    return {lo, sumX_ - lo};
  }

 private:
  static uint64_t Magnitude(int64_t n) { return static_cast<uint64_t>(n < 0 ? -n : n); }

  int64_t l_, t_, b_, sumX_, sumY_, centre_;
  uint64_t w2_, h2_;
};

}  // namespace

RasterCanvas::RasterCanvas(int width, int height, Color fill)
    : pen_(Opaque(Rgb(0, 0, 0))), brush_(Opaque(fill)) {
  Resize(width, height, fill);
}

void RasterCanvas::Resize(int width, int height, Color fill) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  pixels_.clear();
  pixels_.shrink_to_fit();
  blank_ = true;
  blankPixel_ = Opaque(fill);
}

void RasterCanvas::MakeBuffer() const {
  if (!blank_) return;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), blankPixel_);
  blank_ = false;
}

std::optional<Color> RasterCanvas::BlankColor() const {
  if (!blank_) return std::nullopt;
  return blankPixel_ & 0x00FFFFFFu;
}

Color RasterCanvas::PixelAt(int x, int y) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_);
  if (blank_) return blankPixel_ & 0x00FFFFFFu;
  return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                 static_cast<std::size_t>(x)] &
         0x00FFFFFFu;
}

void RasterCanvas::SetPenColor(Color color) {
  pen_ = Opaque(color);
}

void RasterCanvas::SetBrushColor(Color color) {
  brush_ = Opaque(color);
}

void RasterCanvas::PaintRun(int64_t y, int64_t from, int64_t to, std::uint32_t pixel) {
  from = std::max<int64_t>(from, 0);
  to = std::min<int64_t>(to, width_);
  if (y < 0 || y >= height_ || from >= to) return;
  std::uint32_t* row = pixels_.data() + y * width_;
  std::fill(row + from, row + to, pixel);
}

void RasterCanvas::FillRect(int left, int top, int right, int bottom) {
  const int x0 = std::max(left, 0), x1 = std::min(right, width_);
  const int y0 = std::max(top, 0), y1 = std::min(bottom, height_);
  if (x0 >= x1 || y0 >= y1) return;
  MakeBuffer();
  if (x0 == 0 && x1 == width_) {
    // Whole rows are one contiguous run.
    std::fill(pixels_.data() + static_cast<std::ptrdiff_t>(y0) * width_,
              pixels_.data() + static_cast<std::ptrdiff_t>(y1) * width_, brush_);
    return;
  }
  for (int y = y0; y < y1; ++y) PaintRun(y, x0, x1, brush_);
}

void RasterCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void RasterCanvas::LineTo(int x, int y) {
  const int64_t x0 = penX_, y0 = penY_;
  const int64_t dx = int64_t{x} - x0, dy = int64_t{y} - y0;
  penX_ = x;
  penY_ = y;
  if (width_ == 0 || height_ == 0) return;
  // Every pixel of the line lies between its ends in both directions, so a line with both
  // ends beyond the same edge paints nothing: most of a path far outside the view.
  if ((x0 < 0 && x < 0) || (x0 >= width_ && x >= width_) || (y0 < 0 && y < 0) ||
      (y0 >= height_ && y >= height_)) {
    return;
  }
  MakeBuffer();
  if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
    if (dx != 0) PaintLine(pixels_.data(), x0, y0, dx, dy, width_, height_, 1, width_, pen_);
  } else {
    PaintLine(pixels_.data(), y0, x0, dy, dx, height_, width_, width_, 1, pen_);
  }
}

void RasterCanvas::Ellipse(int left, int top, int right, int bottom) {
  int64_t l = left, t = top, r = right, b = bottom;
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (l == r || t == b) return;
  if (r <= 0 || l >= width_ || b <= 0 || t >= height_) return;
  MakeBuffer();

  const EllipseBox box(l, t, r, b);
  const int64_t yEnd = std::min<int64_t>(b, height_);
  int64_t y = std::max<int64_t>(t, 0);
  EllipseBox::Span above = box.Row(y - 1), row = box.Row(y);
  for (; y < yEnd; ++y) {
    const EllipseBox::Span below = box.Row(y + 1);
    if (row.first < row.end) {
      // Interior: inside, and so are the left, right, upper and lower neighbours.
      const int64_t first = std::max({row.first + 1, above.first, below.first});
      const int64_t end = std::min({row.end - 1, above.end, below.end});
      const bool hasInterior = above.first < above.end && below.first < below.end && first < end;
      if (hasInterior) {
        PaintRun(y, row.first, first, pen_);
        PaintRun(y, first, end, brush_);
        PaintRun(y, end, row.end, pen_);
      } else {
        PaintRun(y, row.first, row.end, pen_);
      }
    }
    above = row;
    row = below;
  }
}

}  // namespace filtrac
