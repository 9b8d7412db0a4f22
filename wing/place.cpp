/*
 * Puts a profile's loop on a tower face by a scale, a turn and a shift, in one pass that keeps the
 * number and order of the points. Absurd settings are not stopped on the way: infinities and nans
 * reach the loop, and PlacedTooFar, run on the result, turns them into a failure.
 */
#include "wing/place.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "wing/numbers.h"

namespace filtrac::wing {

double PlacedScale(const Profile& profile, const FaceSettings& face) {
  if (profile.kind == ProfileKind::kAirfoil) return face.chord;
  // The extent is a divisor, so a plain shape needs points at two different x at least: x from 20
  // to 70 with chord 100 gives 2.
  const auto [min_x, max_x] = std::minmax_element(profile.points.begin(), profile.points.end(),
                                                  [](Point2 a, Point2 b) { return a.x < b.x; });
  return face.chord / (max_x->x - min_x->x);
}

Polyline PlaceProfile(const Profile& profile, const FaceSettings& face) {
  const bool airfoil = profile.kind == ProfileKind::kAirfoil;
  const double scale = PlacedScale(profile, face);
  const Point2 leading = airfoil ? Point2{0, 0} : profile.points[profile.leading_edge];
  // Negated because the leading edge lies at negative x from the pivot, where a clockwise turn
  // lifts it.
  const double angle = -face.incidence * std::numbers::pi / 180;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  const double pivot = face.pivot * face.chord;
  Polyline placed;
  placed.reserve(profile.points.size());
  for (const Point2& p : profile.points) {
    // Measured from the pivot, which the turn then leaves in place; it is added back afterwards.
    const double x = (p.x - leading.x) * scale - pivot;
    const double y = (p.y - leading.y) * scale;
    placed.push_back({face.x + pivot + x * c - y * s, face.y + x * s + y * c});
  }
  return placed;
}

std::optional<Failure> PlacedTooFar(const Polyline& placed, const FaceSettings& face,
                                    const std::string& section) {
  const auto within = [](double v) { return std::abs(v) <= kFarthestCoordinate; };  // nan too
  if (std::all_of(placed.begin(), placed.end(),
                  [&](Point2 p) { return within(p.x) && within(p.y); }))
    return std::nullopt;
  const std::string tag = "[" + section + "] ";
  return KeyFailure(section, "profile",
                    tag + "profile : " + face.profile + " : le profil placé irait au-delà de " +
                        FixedText(kFarthestCoordinate, 0) + " mm de l'origine des tours (" + tag +
                        "chord = " + ShortText(face.chord) + " mm, " + tag + "x = " +
                        ShortText(face.x) + " mm, " + tag + "y = " + ShortText(face.y) + " mm)");
}

}  // namespace filtrac::wing
