/*
 * Applies the view's transform in a fixed order: centre, turn, tilt, scale, then pixel offset. Fit
 * sets the centre, scale and offset, while Turn and Reset change only the angles, so a drag keeps
 * the fit.
 */
#include "aile/orbit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace filtrac::aile {

void Orbit::Turn(double dx, double dy) {
  turn_ = std::remainder(turn_ + dx * kRadiansPerPixel, 2 * std::numbers::pi);
  tilt_ = std::clamp(tilt_ + dy * kRadiansPerPixel, -std::numbers::pi / 2, std::numbers::pi / 2);
}

void Orbit::Reset() {
  turn_ = kStartTurn;
  tilt_ = kStartTilt;
}

void Orbit::Fit(const wing::Point3& centre, double radius, double width, double height) {
  centre_ = centre;
  // A radius of zero cannot be divided by, so the scale is then 1. Radius 50 in 400 by 300 pixels
  // gives 0.9 * 300 / 100 = 2.7.
  scale_ = radius > 0 ? 0.9 * std::min(width, height) / (2 * radius) : 1;
  px_ = width / 2;
  py_ = height / 2;
}

wing::Point3 Orbit::Turned(const wing::Point3& v) const {
  // Face x to the right, y up, z (across the machine) towards the viewer at no turn.
  const double c = std::cos(turn_), s = std::sin(turn_);
  const double x = c * v.x - s * v.z;
  const double z = s * v.x + c * v.z;
  const double ct = std::cos(tilt_), st = std::sin(tilt_);
  return {x, ct * v.y - st * z, st * v.y + ct * z};
}

Projected Orbit::Project(const wing::Point3& p) const {
  const wing::Point3 t = Turned({p.x - centre_.x, p.y - centre_.y, p.z - centre_.z});
  return {px_ + scale_ * t.x, py_ - scale_ * t.y, t.z};
}

}  // namespace filtrac::aile
