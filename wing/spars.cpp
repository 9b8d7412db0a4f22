/*
 * Cuts every spar's slot into one face's outline, or hands the outline back unchanged with the
 * failures that prevent it. CutSparSlots first checks widths and centres for the whole list, then
 * calls CutSlot once per spar, each slot cut into the result of the one before. CutSlot works in a
 * frame set on the slot's centre, where a wall is a line of constant s and the floor one of
 * constant t. The outline's points must run from the trailing edge over the upper surface to the
 * leading edge, then back underneath.
 */
#include "wing/spars.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "wing/numbers.h"

namespace filtrac::wing {

namespace {

// Across the slot (s, from its centre on the chord line) and into the core (t, from the chord
// line towards the other surface).
struct SlotFrame {
  // `a` and `m` must be unit vectors at right angles: only then do S and T measure millimetres and
  // At turn (s, t) back into the same point.
  Point2 origin, a, m;
  double S(Point2 p) const { return Dot(p - origin, a); }
  double T(Point2 p) const { return Dot(p - origin, m); }
  Point2 At(double s, double t) const { return origin + s * a + t * m; }
};

// Where the segments `from` to `to` (indexes of segments k, from point k to k + 1 mod n) first
// cross s = `value`, from segment `from` on and after `after` along it.
struct Hit {
  int segment = -1;
  double along = 0;  // 0 at the segment's start, 1 at its end
  Point2 p;
};
std::optional<Hit> SlotCrossing(const Polyline& p, const SlotFrame& f, int from, int to,
                                double value, double after = -1) {
  const int n = static_cast<int>(p.size());
  for (int k = from; k < to; ++k) {
    const Point2 a = p[k], b = p[(k + 1) % n];
    const double sa = f.S(a) - value, sb = f.S(b) - value;
    // Equal distances mean a segment parallel to the wall, even one lying on it, and would divide
    // by zero below. An end exactly on the line gives a product of 0 and counts as a crossing.
    if (sa * sb > 0 || sa == sb) continue;
    // With the ends at -1 and 3 from the line, u = -1 / -4 = 0.25, a quarter of the way along.
    const double u = sa / (sa - sb);
    if (k == from && u < after) continue;
    return Hit{k, u, Lerp(a, b, u)};
  }
  return std::nullopt;
}

double FaceKerf(const CutSettings& cut, bool root) {
  // A kerf model takes the place of the faces' own values; its largest kerf serves for either
  // face, so a slot must be wider than the worst case.
  if (!cut.kerf_model.empty()) {
    double most = 0;
    for (const KerfPoint& k : cut.kerf_model) most = std::max(most, k.kerf);
    return most;
  }
  return (root ? cut.kerf_root : cut.kerf_tip).value_or(cut.kerf);
}

}  // namespace

double SparCentre(const Spar& spar, const Project& project, bool root) {
  const bool fraction = spar.measure == SparMeasure::kFraction;
  const double root_mm = fraction ? spar.position * project.root.chord : spar.position;
  if (root) return root_mm;
  // Example: root chord 200, tip chord 100, position 0.25 as a fraction gives 50 at the root.
  // Without a tip_position the tip gets 50 * 100 / 200 = 25 if proportional, else 50 as well.
  if (spar.tip_position)
    return fraction ? *spar.tip_position * project.tip.chord : *spar.tip_position;
  return spar.proportional ? root_mm * project.tip.chord / project.root.chord : root_mm;
}

SlotCut CutSlot(const Profile& placed, const ChordLine& chord, const Spar& spar, double centre) {
  const Polyline& p = placed.points;
  const int n = static_cast<int>(p.size());
  const bool top = spar.side == SparSide::kTop;
  const Point2 along =
      (1 / Distance(chord.leading, chord.trailing)) * (chord.trailing - chord.leading);
  const Point2 a = spar.walls == SparWalls::kSquare ? along : Point2{1, 0};
  const Point2 up{-a.y, a.x};
  const SlotFrame f{chord.leading + centre * along, a, top ? -1 * up : up};
  // The upper surface runs from the trailing edge to the leading edge (s falling), the lower
  // one back (s rising).
  const int from = top ? 0 : placed.leading_edge, to = top ? placed.leading_edge : n;
  const int other_from = top ? placed.leading_edge : 0, other_to = top ? n : placed.leading_edge;
  const double half = spar.width / 2;
  // The walls are taken in the order the outline meets them: +half first on top, where s falls,
  // -half first underneath.
  const double s1 = top ? half : -half, s2 = -s1;
  SlotCut cut;
  const auto x1 = SlotCrossing(p, f, from, to, s1);
  if (!x1) return cut;
  const auto x2 = SlotCrossing(p, f, x1->segment, to, s2, x1->along);
  const auto mid = SlotCrossing(p, f, x1->segment, to, 0, x1->along);
  if (!x2 || !mid) return cut;
  // No section start may lie between the walls: the slot would cut it away.
  for (int i = x1->segment + 1; i <= x2->segment; ++i)
    if (i == placed.leading_edge ||
        std::find(placed.corners.begin(), placed.corners.end(), i) != placed.corners.end())
      return cut;
  // t is negative on a surface above the chord line for a top slot: from t = -1, a depth of 1 puts
  // the floor at t = 0.
  const double floor = f.T(mid->p) + spar.depth;
  std::vector<double> floor_s =
      spar.shape == SparShape::kV ? std::vector<double>{0} : std::vector<double>{s1, s2};
  // On a sloping surface a wall's top can lie deeper than the surface at the centre, so the floor
  // must be below both tops, or that wall would run outwards.
  const bool below_ends = floor > f.T(x1->p) && floor > f.T(x2->p);
  bool inside = below_ends;
  for (double s : floor_s) {
    const auto opposite = SlotCrossing(p, f, other_from, other_to, s);
    inside = inside && opposite && floor < f.T(opposite->p);
  }
  if (!inside) {
    cut.too_deep = true;
    return cut;
  }
  // The loop: up to the first wall's crossing, the slot, then on from the second's.
  Profile result = placed;
  result.points.clear();
  result.corners.clear();
  // Maps each old point to its new place, -1 for those the slot removes. The section start test
  // above keeps the leading edge and the corners out of the removed points, so their lookups below
  // never give -1.
  std::vector<int> index(n, -1);
  for (int i = 0; i <= x1->segment; ++i) {
    index[i] = static_cast<int>(result.points.size());
    result.points.push_back(p[i]);
  }
  std::vector<int> added;
  const auto add = [&](Point2 q) {
    // A wall that meets the outline exactly at a point reuses it, as a repeat would leave a
    // segment of no length. The point is still noted as a section start.
    if (!result.points.empty() && result.points.back() == q) {
      added.push_back(static_cast<int>(result.points.size()) - 1);
      return;
    }
    added.push_back(static_cast<int>(result.points.size()));
    result.points.push_back(q);
  };
  add(x1->p);
  for (double s : floor_s) add(f.At(s, floor));
  add(x2->p);
  for (int i = x2->segment + 1; i < n; ++i) {
    if (p[i] == result.points.back()) {
      index[i] = static_cast<int>(result.points.size()) - 1;
      continue;
    }
    index[i] = static_cast<int>(result.points.size());
    result.points.push_back(p[i]);
  }
  result.leading_edge = index[placed.leading_edge];
  for (int corner : placed.corners) result.corners.push_back(index[corner]);
  // Point 0 and the leading edge are not added as corners. A reused point may be a corner already,
  // hence the sort and the removal of repeats.
  for (int i : added)
    if (i > 0 && i != result.leading_edge) result.corners.push_back(i);
  std::sort(result.corners.begin(), result.corners.end());
  result.corners.erase(std::unique(result.corners.begin(), result.corners.end()),
                       result.corners.end());
  cut.profile = std::move(result);
  return cut;
}

Profile CutSparSlots(const Profile& placed, const Project& project, bool root,
                     std::vector<Failure>& failures) {
  const FaceSettings& face = root ? project.root : project.tip;
  const std::string of = root ? "de l'emplanture" : "du saumon";
  const ChordLine line = PlacedChord(face);
  const double kerf = FaceKerf(project.cut, root);
  const std::size_t before = failures.size();
  const auto fail = [&](std::size_t i, const char* key, const std::string& why) {
    failures.push_back(ItemFailure(
        "spar", i, key,
        "[[spar]] " + std::string(key) + " (longeron " + std::to_string(i + 1) + ") : " + why));
  };
  const auto& spars = project.spars;
  for (std::size_t i = 0; i < spars.size(); ++i) {
    const char* position = !root && spars[i].tip_position ? "tip_position" : "position";
    // The wire keeps half a kerf from each wall: a 2 mm slot with a 0.8 mm kerf leaves 1.2 mm
    // between the two passes. Written as a negation, the test also refuses a NaN width.
    if (!(spars[i].width > kerf))
      fail(i, "width",
           "la rainure (" + ShortText(spars[i].width) +
               " mm) n'est pas plus large que la saignée " + of + " (" + ShortText(kerf) + " mm)");
    for (std::size_t j = 0; j < i; ++j) {
      if (spars[j].side != spars[i].side) continue;
      const double ci = SparCentre(spars[i], project, root),
                   cj = SparCentre(spars[j], project, root);
      // Slots 4 and 6 mm wide need 5 mm between centres: 50 and 54 overlap, 50 and 55 do not.
      if (std::abs(ci - cj) < (spars[i].width + spars[j].width) / 2) {
        fail(i, position,
             "la rainure chevauche celle du longeron " + std::to_string(j + 1) + " sur le profil " +
                 of);
      } else if (!root && (ci < cj) != (SparCentre(spars[i], project, true) <
                                        SparCentre(spars[j], project, true))) {
        fail(i, position,
             "la rainure passe de l'autre côté de celle du longeron " + std::to_string(j + 1) +
                 " entre l'emplanture et le saumon");
      }
    }
  }
  if (failures.size() > before) return placed;
  Profile result = placed;
  for (std::size_t i = 0; i < spars.size(); ++i) {
    const double centre = SparCentre(spars[i], project, root);
    const SlotCut cut = CutSlot(result, line, spars[i], centre);
    // A failed slot leaves `result` as it was and the loop goes on, so later spars are still tried
    // and reported in the same run.
    if (cut.profile) {
      result = *cut.profile;
    } else if (cut.too_deep) {
      fail(i, "depth",
           "la rainure (" + ShortText(spars[i].depth) + " mm de profondeur) traverse le profil " +
               of + " ou ne descend pas sous sa surface sur toute sa largeur");
    } else {
      fail(i, !root && spars[i].tip_position ? "tip_position" : "position",
           "la rainure (centre à " + MessageNumber(centre) + " mm du bord d'attaque, " +
               ShortText(spars[i].width) + " mm de large) sort du profil " + of +
               " ou coupe son bord d'attaque ou une baguette");
    }
  }
  return failures.size() > before ? placed : result;
}

}  // namespace filtrac::wing
