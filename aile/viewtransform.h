// The picture's one conversion between millimetres and pixels: a scale and an offset, with
// y upwards in millimetres and downwards in pixels. Fitting, zooming about a pixel and
// panning change it; nothing else converts.
#pragma once

#include "wing/geometry.h"

namespace filtrac::aile {

class ViewTransform {
 public:
  // Shows all of `box` centred in a `width` x `height` pixel area, `margin` pixels inside it.
  void Fit(const wing::Box& box, double width, double height, double margin);
  // Scales by `factor` keeping the millimetre point under the pixel (px, py) where it is.
  void ZoomAt(double factor, double px, double py);
  // Moves the picture by (dx, dy) pixels.
  void Pan(double dx, double dy);

  wing::Point2 ToPixels(wing::Point2 mm) const {
    return {x0_ + mm.x * scale_, y0_ - mm.y * scale_};
  }
  wing::Point2 ToMillimetres(wing::Point2 px) const {
    return {(px.x - x0_) / scale_, (y0_ - px.y) / scale_};
  }
  double scale() const { return scale_; }  // pixels per millimetre

  // Zooming stops at these, so the picture never vanishes or overflows.
  static constexpr double kMinScale = 1e-3;
  static constexpr double kMaxScale = 1e3;

 private:
  double scale_ = 1;
  double x0_ = 0;  // pixel of x = 0
  double y0_ = 0;  // pixel of y = 0
};

}  // namespace filtrac::aile
