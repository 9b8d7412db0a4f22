/*
 * Works out the scale and offsets for fitting, zooming and panning, with the scale held between
 * its limits.
 */
#include "aile/viewtransform.h"

#include <algorithm>

namespace filtrac::aile {

void ViewTransform::Fit(const wing::Box& box, double width, double height, double margin) {
  // At least 1 each, so that a flat box or a tiny area still gives a positive, finite scale.
  const double w = std::max(box.right - box.left, 1.0);
  const double h = std::max(box.top - box.bottom, 1.0);
  const double room_x = std::max(width - 2 * margin, 1.0);
  const double room_y = std::max(height - 2 * margin, 1.0);
  scale_ = std::clamp(std::min(room_x / w, room_y / h), kMinScale, kMaxScale);
  const double cx = (box.left + box.right) / 2;
  const double cy = (box.bottom + box.top) / 2;
  x0_ = width / 2 - cx * scale_;
  // Added, not subtracted, because y is flipped: ToPixels then puts cy at height / 2.
  y0_ = height / 2 + cy * scale_;
}

void ViewTransform::ZoomAt(double factor, double px, double py) {
  // Read before the scale changes; the offsets are then solved to bring this point back under the
  // pixel.
  const wing::Point2 fixed = ToMillimetres({px, py});
  scale_ = std::clamp(scale_ * factor, kMinScale, kMaxScale);
  x0_ = px - fixed.x * scale_;
  y0_ = py + fixed.y * scale_;
}

void ViewTransform::Pan(double dx, double dy) {
  x0_ += dx;
  y0_ += dy;
}

}  // namespace filtrac::aile
