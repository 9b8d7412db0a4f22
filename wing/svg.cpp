/*
 * Draws a wing's result as one SVG page at full scale: a side view of the profiles and wire paths,
 * a plan view of the block and towers beneath it, and a legend last. SvgText takes the geometry
 * from MakeScene, derives the page's layout from its extents, then appends elements to one string
 * in painting order, so that later ones cover earlier ones. The helpers return elements as text.
 * Side view heights are negated on the way out, because y points down in SVG.
 */
#include <algorithm>
#include <cmath>

#include "wing/numbers.h"
#include "wing/scene.h"
#include "wing/writers.h"

namespace filtrac::wing {

namespace {

// Three decimals at most, trailing zeros dropped: 12.500 -> "12.5".
std::string Num(double v) {
  // The decimals are what keeps a whole number's own zeros: 100.000 is stripped back to "100." and
  // then loses its point, giving "100".
  std::string s = FixedText(v, 3);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// Whole centimetres around a range, so that the grid lines fall on round values.
double Below(double v) {
  // Leaves at least 10 mm clear, and less than 20: 23 and 20 both give 10.
  return std::floor(v / 10) * 10 - 10;
}
double Above(double v) {
  // 23 gives 40 and 20 gives 30, with the same margin as Below.
  return std::ceil(v / 10) * 10 + 10;
}

// The drawing and the legend both take their colours from these constants, so a change here keeps
// the two in step.
const char* const kLeftFace = "#008000";
const char* const kRightFace = "#e07000";
const char* const kLeftTower = "#0050d0";
const char* const kRightTower = "#d00000";
const char* const kLeadIn = "#800080";
const char* const kThin = "fill=\"none\" stroke-width=\"0.25\"";

// The side view's SVG points (y up) of a polyline.
std::string Points(const Polyline& line, bool closed) {
  std::string s;
  for (const Point2& p : line) s += Num(p.x) + "," + Num(-p.y) + " ";
  // A polyline element does not join its ends by itself, so closing means repeating the first
  // point.
  if (closed && !line.empty()) s += Num(line[0].x) + "," + Num(-line[0].y) + " ";
  if (!s.empty()) s.pop_back();
  return s;
}

std::string PolylineElement(const Polyline& line, bool closed, const std::string& style) {
  return "<polyline points=\"" + Points(line, closed) + "\" " + style + "/>\n";
}

std::string LineElement(double x0, double y0, double x1, double y1, const std::string& style) {
  return "<line x1=\"" + Num(x0) + "\" y1=\"" + Num(y0) + "\" x2=\"" + Num(x1) + "\" y2=\"" +
         Num(y1) + "\" " + style + "/>\n";
}

std::string RectElement(double x, double y, double w, double h, const std::string& style) {
  return "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" +
         Num(h) + "\" " + style + "/>\n";
}

// The text goes in unescaped, so it must hold no "&" or "<"; the callers here pass fixed captions.
// y is the baseline, not the top of the letters.
std::string TextElement(double x, double y, const std::string& text, const std::string& colour) {
  return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"4\" fill=\"" + colour +
         "\" font-family=\"sans-serif\">" + text + "</text>\n";
}

// One path of the job: the cut solid, the moves with the wire off thin and dashed.
std::string JobPath(const ScenePath& path, const char* colour) {
  std::string s;
  // `cutting` has one flag per segment, so `points` must hold at least one entry more. Each
  // segment is an element of its own because the style can change from one to the next.
  for (std::size_t k = 0; k < path.cutting.size(); ++k) {
    s += PolylineElement({path.points[k], path.points[k + 1]}, false,
                         path.cutting[k] ? std::string(kThin) + " stroke=\"" + colour + "\""
                                         : std::string("fill=\"none\" stroke-width=\"0.15\" "
                                                       "stroke-dasharray=\"1 1\" stroke=\"") +
                                               colour + "\"");
  }
  return s;
}

// A side-view path as its role is drawn here; the kerf loops are the faces' paths already.
std::string PathElements(const ScenePath& path) {
  switch (path.role) {
    case Role::kRootProfile:
      return PolylineElement(path.points, true, std::string(kThin) + " stroke=\"black\"");
    case Role::kTipProfile:
      return PolylineElement(path.points, true,
                             std::string(kThin) + " stroke=\"#707070\" stroke-dasharray=\"2 1\"");
    case Role::kLeftFace:
      return JobPath(path, kLeftFace);
    case Role::kRightFace:
      return JobPath(path, kRightFace);
    case Role::kLeftTower:
      return JobPath(path, kLeftTower);
    case Role::kRightTower:
      return JobPath(path, kRightTower);
    case Role::kRootKerf:
    case Role::kTipKerf:
      break;
  }
  return "";
}

}  // namespace

std::string SvgText(const WingResult& result, const Project& project) {
  const Scene scene = MakeScene(result, project);
  const Box side = scene.Extent({Role::kRootProfile, Role::kTipProfile, Role::kLeftFace,
                                 Role::kRightFace, Role::kLeftTower, Role::kRightTower});
  const double distance = scene.tower_distance;
  // A missing chord is replaced by one that has just the face's z, its other members at their
  // defaults.
  const PlanChord left_chord = scene.left_chord.value_or(PlanChord{scene.left_face_z});
  const PlanChord right_chord = scene.right_chord.value_or(PlanChord{scene.right_face_z});
  // The block's depth in x, over both profiles.
  const double block_front = std::min(left_chord.front, right_chord.front);
  const double block_back = std::max(left_chord.back, right_chord.back);

  // Side view above (svg y = -y); plan view below it, z across from the left tower plane
  // and x downwards; the legend last.
  const double x0 = std::min(Below(side.left), -10.0);
  // Negating swaps the roles of the signs: a top at 23 gives Above = 40 and an edge at -40, a
  // bottom at -5 gives Below = -20 and an edge at 20.
  const double side_top = -Above(side.top);
  const double side_bottom = -Below(side.bottom);
  // The 10 mm between the views leave room for the plan's caption.
  const double plan_top = side_bottom + 10;  // where x = Below(box)
  const double plan_x0 = Below(block_front);
  const double plan_height = Above(block_back) - plan_x0;
  const double plan_z0 = x0 + 10;  // where z = 0
  const double legend_top = plan_top + plan_height + 5;
  // The page must hold the wider of the two views. With x0 = -10 and towers 345 mm apart, z = 0
  // falls at 0 and the plan needs 0 + 350 + 10 = 360.
  const double right = std::max(Above(side.right), plan_z0 + std::ceil(distance / 10) * 10 + 10);
  const double width = right - x0;
  // The legend's 50 mm hold its seven rows: the first baseline is 5 below legend_top and the last
  // 5 + 6 * 6 = 41 below. A ninth row, at 53, would fall off the page.
  const double height = legend_top + 50 - side_top;
  // The offsets are whole centimetres, so round values of z and x fall on the grid lines here too.
  const auto plan = [&](double z, double x) { return Point2{plan_z0 + z, plan_top + x - plan_x0}; };

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The size in millimetres and the viewBox use the same numbers, so one unit is 1 mm and the page
  // prints at full scale. The viewBox starts at negative coordinates, which lets the side view
  // keep the towers' origin at (0, 0).
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "mm\" height=\"" +
         Num(height) + "mm\" viewBox=\"" + Num(x0) + " " + Num(side_top) + " " + Num(width) + " " +
         Num(height) + "\">\n";
  // Each tile draws just its top and left edges, as its neighbours supply the others. The
  // centimetre tile is filled with the millimetre one, so a single fill gives both grids.
  svg +=
      "<defs>\n"
      "<pattern id=\"mm\" width=\"1\" height=\"1\" patternUnits=\"userSpaceOnUse\">"
      "<path d=\"M 1 0 L 0 0 0 1\" fill=\"none\" stroke=\"#e8e8e8\" stroke-width=\"0.05\"/>"
      "</pattern>\n"
      "<pattern id=\"cm\" width=\"10\" height=\"10\" patternUnits=\"userSpaceOnUse\">"
      "<rect width=\"10\" height=\"10\" fill=\"url(#mm)\"/>"
      "<path d=\"M 10 0 L 0 0 0 10\" fill=\"none\" stroke=\"#c0c0c0\" stroke-width=\"0.15\"/>"
      "</pattern>\n"
      "</defs>\n";
  svg += RectElement(x0, side_top, width, height, "fill=\"white\"");

  // Side view: the towers' origin, the designed profiles, the faces and the towers.
  svg += RectElement(x0, side_top, width, side_bottom - side_top, "fill=\"url(#cm)\"");
  svg += TextElement(x0 + 2, side_top + 5, "vue de côté (x, y)", "black");
  // The cross marks (0, 0), which is always inside the page's width because x0 is at most -10.
  svg += LineElement(-3, 0, 3, 0, "stroke=\"black\" stroke-width=\"0.2\"");
  svg += LineElement(0, -3, 0, 3, "stroke=\"black\" stroke-width=\"0.2\"");
  for (const ScenePath& path : scene.paths) svg += PathElements(path);
  for (const Point2& p : scene.lead_ins)
    svg += "<circle cx=\"" + Num(p.x) + "\" cy=\"" + Num(-p.y) +
           "\" r=\"0.8\" fill=\"none\" stroke=\"" + kLeadIn + "\" stroke-width=\"0.2\"/>\n";

  // Plan view: the tower planes, the block and each face's chord.
  svg += RectElement(x0, plan_top - 10, width, plan_height + 10, "fill=\"url(#cm)\"");
  svg += TextElement(x0 + 2, plan_top - 5, "vue de dessus (z, x)", "black");
  const auto across = [&](double z, const char* colour, double stroke) {
    const Point2 a = plan(z, plan_x0);
    const Point2 b = plan(z, plan_x0 + plan_height);
    return LineElement(
        a.x, a.y, b.x, b.y,
        std::string("stroke=\"") + colour + "\" stroke-width=\"" + Num(stroke) + "\"");
  };
  svg += across(0, kLeftTower, 0.6);
  svg += across(distance, kRightTower, 0.6);
  // The rectangle starts at the left face and the block's front. The right face's z must not be
  // below the left's, since SVG allows no negative width.
  const Point2 corner = plan(scene.left_face_z, block_front);
  svg += RectElement(corner.x, corner.y, scene.right_face_z - scene.left_face_z,
                     block_back - block_front,
                     "fill=\"#fff3c0\" stroke=\"#a08000\" stroke-width=\"0.25\"");
  const auto chord = [&](const PlanChord& c, const char* colour) {
    const Point2 a = plan(c.z, c.front);
    const Point2 b = plan(c.z, c.back);
    return LineElement(a.x, a.y, b.x, b.y,
                       std::string("stroke=\"") + colour + "\" stroke-width=\"1\"");
  };
  // The chords come after the block, whose opaque fill would otherwise hide them.
  svg += chord(left_chord, kLeftFace);
  svg += chord(right_chord, kRightFace);

  const struct {
    const char* colour;
    const char* text;
  } entries[] = {
      {"black", "emplanture (profil dessiné)"},
      {"#707070", "saumon (profil dessiné)"},
      {kLeftFace, "fil sur la face gauche du bloc"},
      {kRightFace, "fil sur la face droite du bloc"},
      {kLeftTower, "tour gauche"},
      {kRightTower, "tour droite"},
      {kLeadIn, "points d'entrée ; en pointillés, le fil froid"},
  };
  double y = legend_top + 5;
  for (const auto& entry : entries) {
    // Raising the sample 1.2 above the baseline brings it near the middle of the 4 mm lettering.
    svg += LineElement(x0 + 5, y - 1.2, x0 + 15, y - 1.2,
                       std::string("stroke=\"") + entry.colour + "\" stroke-width=\"0.6\"");
    svg += TextElement(x0 + 18, y, entry.text, entry.colour);
    y += 6;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace filtrac::wing
