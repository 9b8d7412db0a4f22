// The 3D view's one conversion from millimetres to pixels: the scene turned about its centre
// (a turn about the upright y axis, then a tilt towards the viewer) and seen straight on, in
// parallel projection, fitted to the widget.
#pragma once

#include "wing/core.h"

namespace filtrac::aile {

struct Projected {
  double x = 0, y = 0;  // pixels, y downwards
  double depth = 0;     // mm towards the viewer: larger is nearer
};

class Orbit {
 public:
  // A drag of (dx, dy) pixels: right turns the scene to the right, down tilts its top
  // towards the viewer. The tilt stops at a quarter turn either way.
  void Turn(double dx, double dy);
  void Reset();
  double turn() const { return turn_; }  // radians about y
  double tilt() const { return tilt_; }  // radians about the screen's horizontal

  // The scene's centre and radius, and the pixel area to fit it in.
  void Fit(const wing::Point3& centre, double radius, double width, double height);
  Projected Project(const wing::Point3& p) const;
  // The turned direction of a vector (a normal), without the scale: z towards the viewer.
  wing::Point3 Turned(const wing::Point3& v) const;

  static constexpr double kRadiansPerPixel = 0.01;
  // At first turned a little and seen a little from above, so that the right face, the top and
  // the panel's length all show.
  static constexpr double kStartTurn = 0.6;
  static constexpr double kStartTilt = 0.45;

 private:
  double turn_ = kStartTurn;
  double tilt_ = kStartTilt;
  wing::Point3 centre_;
  double scale_ = 1;  // pixels per millimetre
  double px_ = 0, py_ = 0;
};

}  // namespace filtrac::aile
