/*
 * Takes the sheets and the edge strips off a placed profile. TakeAllowances runs SetIn first and
 * hands its result to CutEdgeStock, both measuring from the chord line that PlacedChord derives
 * from the face's settings, so the strips are measured from the designed edges even after the
 * sheets have shrunk the outline. Either step signals that nothing is left by a loop that Empty
 * rejects, and TakeAllowances turns this into a failure. The profiles are counterclockwise loops
 * that run over the upper surface to `leading_edge`, then back along the lower one; the offsets
 * and the choice of sheet depend on that order.
 */
#include "wing/allowances.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "wing/kerf.h"
#include "wing/numbers.h"

namespace filtrac::wing {

namespace {

// Along the chord from the leading edge, and across it (up), in millimetres.
struct Across {
  Point2 origin, along;  // `along` a unit vector
  // The two ends must differ: the unit vector divides by their distance.
  explicit Across(const ChordLine& line)
      : origin(line.leading),
        along((1 / Distance(line.leading, line.trailing)) * (line.trailing - line.leading)) {}
  double U(Point2 p) const { return Dot(p - origin, along); }
  double V(Point2 p) const { return Cross(along, p - origin); }
};

// The profile's greatest height across the chord: over each point, from the lowest to the
// highest crossing of the loop.
double GreatestThickness(const Polyline& loop, const Across& frame) {
  double most = 0;
  const int n = static_cast<int>(loop.size());
  for (const Point2& at : loop) {
    const double u = frame.U(at);
    double low = INFINITY, high = -INFINITY;
    for (int i = 0; i < n; ++i) {
      const double ua = frame.U(loop[i]), ub = frame.U(loop[(i + 1) % n]);
      // A segment that only touches `u` with an end gives a product of 0 and counts, so a point
      // always meets its own neighbours. One square to the chord is skipped, as it would divide by
      // zero.
      if ((ua - u) * (ub - u) > 0 || ua == ub) continue;
      const double va = frame.V(loop[i]), vb = frame.V(loop[(i + 1) % n]);
      const double v = va + (vb - va) * (u - ua) / (ub - ua);
      low = std::min(low, v), high = std::max(high, v);
    }
    if (high > low) most = std::max(most, high - low);
  }
  return most;
}

// The loop without points repeating their predecessor (the first point stays first), the
// leading edge and corners following their points.
Profile Deduplicated(const Profile& p, const Polyline& moved) {
  Profile result = p;
  result.points.clear();
  std::vector<int> index(moved.size());
  for (std::size_t i = 0; i < moved.size(); ++i) {
    if (result.points.empty() || !(moved[i] == result.points.back()))
      result.points.push_back(moved[i]);
    index[i] = static_cast<int>(result.points.size()) - 1;
  }
  while (result.points.size() > 1 && result.points.back() == result.points.front()) {
    const int last = static_cast<int>(result.points.size()) - 1;
    for (int& i : index)
      if (i == last) i = 0;
    result.points.pop_back();
  }
  result.leading_edge = index[p.leading_edge];
  for (int& corner : result.corners) corner = index[corner];
  return result;
}

bool Empty(const Polyline& loop) {
  // Written as "not greater" so that a NaN area counts as empty too.
  return loop.size() < 3 || !(SignedArea(loop) > 0);
}

}  // namespace

// The point at `pivot` along the chord stays where it is and both ends turn about it. At x = 0, y
// = 0, chord 100, pivot 0.25 and incidence 90, the pivot is (25, 0), the leading edge (25, 25) and
// the trailing edge (25, -75).
ChordLine PlacedChord(const FaceSettings& face) {
  const double angle = -face.incidence * std::numbers::pi / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  const double pivot = face.pivot * face.chord;
  return {{face.x + pivot * (1 - c), face.y - pivot * s},
          {face.x + pivot + (face.chord - pivot) * c, face.y + (face.chord - pivot) * s}};
}

Profile SetIn(const Profile& placed, const ChordLine& chord, double top, double bottom) {
  const Polyline& p = placed.points;
  const int n = static_cast<int>(p.size());
  const Across frame(chord);
  // An open trailing edge closes across the chord, a closed one along its lower surface.
  const Point2 step = p.front() - p.back();
  // `step` is the closing segment, from the last point to the first. With corners (10, 10), (0,
  // 10), (0, 0), (10, 0) it is (0, 10), all of it across the chord: the edge is open and keeps its
  // place with depth 0.
  const bool closed = std::abs(Dot(step, frame.along)) > std::abs(Cross(frame.along, step));
  // Segment i runs from point i to i + 1; each moves to its left (inside) by its sheet.
  std::vector<double> depth(n);
  std::vector<Point2> normal(n);
  for (int i = 0; i < n; ++i) {
    depth[i] = i < placed.leading_edge ? top : i < n - 1 || closed ? bottom : 0;
    const Point2 d = p[(i + 1) % n] - p[i];
    const double length = Length(d);
    // The inside of a counterclockwise loop is on the left of each segment. A segment without
    // length has no direction of its own and takes the one before it.
    normal[i] = length > 0 ? Point2{-d.y / length, d.x / length} : normal[(i + n - 1) % n];
  }
  Polyline moved(n);
  for (int i = 0; i < n; ++i) {
    const int before = (i + n - 1) % n;
    // `a` and `b` are the point moved with the segment before and the one after; `ea` and `eb` are
    // the directions of those segments. With 1 mm sheets the corner (0, 10) of that square gives a
    // = (0, 9), b = (1, 10) and turn = 1, and the lines meet at (1, 9).
    const Point2 a = p[i] + depth[before] * normal[before];
    const Point2 b = p[i] + depth[i] * normal[i];
    const Point2 ea{normal[before].y, -normal[before].x}, eb{normal[i].y, -normal[i].x};
    // The sine of the angle between the segments. Close to 0 the division would throw the meeting
    // point far away, hence the half-way point below.
    const double turn = Cross(ea, eb);
    // Where both moved segments' lines meet; half-way between them when in line.
    moved[i] = std::abs(turn) < 1e-9 ? 0.5 * (a + b) : a + (Cross(b - a, eb) / turn) * ea;
  }
  return Deduplicated(placed, RemoveLoops(std::move(moved)));
}

Profile CutEdgeStock(const Profile& placed, const ChordLine& chord, double leading,
                     double trailing) {
  const Across frame(chord);
  const double front = leading, back = Distance(chord.leading, chord.trailing) - trailing;
  // Each point of the loop, and where it comes from: the profile's point, or a cut.
  struct Kept {
    // Clipping renumbers the loop, so each point carries its origin; that is how the leading edge
    // and the cuts' corners are found again afterwards.
    Point2 p;
    int from = -1;  // the profile's point, -1 for a cut's
    int cut = 0;    // 1 for the leading cut, 2 for the trailing one
  };
  std::vector<Kept> loop;
  for (int i = 0; i < static_cast<int>(placed.points.size()); ++i)
    loop.push_back({placed.points[i], i});
  // Clips the loop to one side of a cut, square to the chord at `u`.
  const auto clip = [&](double u, bool keep_after, int cut) {
    const auto inside = [&](Point2 q) { return keep_after ? frame.U(q) >= u : frame.U(q) <= u; };
    std::vector<Kept> out;
    const int n = static_cast<int>(loop.size());
    for (int i = 0; i < n; ++i) {
      const Kept& a = loop[i];
      const Kept& b = loop[(i + 1) % n];
      if (inside(a.p)) out.push_back(a);
      // One end is kept and the other is not, so `ua` and `ub` differ and the division holds. For
      // a cut at 97 and ends at 99 and 95 the new point lies half-way. Points of the first cut
      // that survive the second keep their mark.
      if (inside(a.p) != inside(b.p)) {
        const double ua = frame.U(a.p), ub = frame.U(b.p);
        out.push_back({Lerp(a.p, b.p, (u - ua) / (ub - ua)), -1, cut});
      }
    }
    loop = out;
  };
  if (leading > 0) clip(front, true, 1);
  if (trailing > 0) clip(back, false, 2);
  Profile result = placed;
  result.points.clear();
  result.corners.clear();
  // Returned without points, which TakeAllowances takes as nothing left.
  if (loop.size() < 3) return result;
  // A cut's upper and lower corners: its points highest and lowest across the chord.
  const auto corner = [&](int cut, bool upper) {
    int best = -1;
    for (int i = 0; i < static_cast<int>(loop.size()); ++i)
      if (loop[i].cut == cut && (best < 0 || (upper ? frame.V(loop[i].p) > frame.V(loop[best].p)
                                                    : frame.V(loop[i].p) < frame.V(loop[best].p))))
        best = i;
    return best;
  };
  const auto original = [&](int from) {
    for (int i = 0; i < static_cast<int>(loop.size()); ++i)
      if (loop[i].from == from) return i;
    return -1;
  };
  const int n = static_cast<int>(loop.size());
  // Root and tip must start at matching points: the trailing cut's upper corner when there is a
  // cut, else the profile's own first point.
  const int first = trailing > 0 ? corner(2, true) : original(0);
  const int leading_edge = leading > 0 ? corner(1, true) : original(placed.leading_edge);
  // The original point went with the other cut, or a cut never met the loop; the result stays
  // without points.
  if (first < 0 || leading_edge < 0) return result;
  // Renumbers from the new first point: with n = 8 and first = 6, point 1 becomes 3. Adding n
  // keeps the remainder from going negative.
  const auto from_first = [&](int i) { return (i - first + n) % n; };
  for (int i = 0; i < n; ++i) result.points.push_back(loop[(first + i) % n].p);
  result.leading_edge = from_first(leading_edge);
  // Only the lower corners are listed, as the upper ones already serve as first point and leading
  // edge. The corners that came with `placed` were cleared above.
  if (leading > 0) result.corners.push_back(from_first(corner(1, false)));
  if (trailing > 0) result.corners.push_back(from_first(corner(2, false)));
  std::sort(result.corners.begin(), result.corners.end());
  return result;
}

Profile TakeAllowances(const Profile& placed, const Project& project, bool root,
                       std::vector<Failure>& failures) {
  const FaceSettings& face = root ? project.root : project.tip;
  const std::string of = root ? "de l'emplanture" : "du saumon";
  const CutSettings& cut = project.cut;
  const ChordLine line = PlacedChord(face);
  Profile result = placed;
  if (cut.sheeting_top > 0 || cut.sheeting_bottom > 0) {
    const double thickness = GreatestThickness(placed.points, Across(line));
    const double sheets = cut.sheeting_top + cut.sheeting_bottom;
    Profile set_in;
    // Left empty when the sheets fill the section, so the one test below catches both this and an
    // offset that leaves no area.
    if (sheets < thickness) set_in = SetIn(placed, line, cut.sheeting_top, cut.sheeting_bottom);
    if (Empty(set_in.points)) {
      // Names the sheet to blame. On a 10 mm section, 12 above and 2 below blame the top, which is
      // too thick alone; 6 and 5 blame the bottom.
      const char* key = cut.sheeting_top >= thickness || cut.sheeting_bottom == 0
                            ? "sheeting_top"
                            : "sheeting_bottom";
      failures.push_back(KeyFailure("cut", key,
                                    std::string("[cut] ") + key + " : le coffrage (" +
                                        ShortText(cut.sheeting_top) + " mm dessus, " +
                                        ShortText(cut.sheeting_bottom) +
                                        " mm dessous) est plus épais que le profil " + of + " (" +
                                        MessageNumber(thickness) + " mm)"));
      return placed;
    }
    result = set_in;
  }
  if (cut.leading_edge_stock > 0 || cut.trailing_edge_stock > 0) {
    // For a root chord of 250 and a tip chord of 150, 10 mm of stock becomes 6 mm at the tip.
    const double scale = cut.stock_proportional && !root ? face.chord / project.root.chord : 1;
    const double leading = cut.leading_edge_stock * scale;
    const double trailing = cut.trailing_edge_stock * scale;
    Profile edged;
    if (leading + trailing < face.chord) edged = CutEdgeStock(result, line, leading, trailing);
    if (Empty(edged.points)) {
      const char* key = leading >= face.chord || cut.trailing_edge_stock == 0
                            ? "leading_edge_stock"
                            : "trailing_edge_stock";
      failures.push_back(KeyFailure("cut", key,
                                    std::string("[cut] ") + key + " : les baguettes (" +
                                        MessageNumber(leading) + " mm devant, " +
                                        MessageNumber(trailing) +
                                        " mm derrière) ne laissent rien du profil " + of +
                                        " (corde " + ShortText(face.chord) + " mm)"));
      // Gives back `placed` and not `result`, so the sheeting already taken off is dropped as
      // well.
      return placed;
    }
    result = edged;
  }
  return result;
}

}  // namespace filtrac::wing
