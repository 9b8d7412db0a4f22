#include "wing/svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "wing/numbers.h"
#include "wing/writers.h"

namespace filtrac::wing {

namespace {

std::string Num(double v) {
  std::string s = FixedText(v, 3);
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

struct Box {
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void Add(Point2 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
};

// SVG points of a polyline in the side view (y up).
std::string Points(const Polyline& line, bool closed) {
  std::string s;
  for (const Point2& p : line) s += Num(p.x) + "," + Num(-p.y) + " ";
  if (closed && !line.empty()) s += Num(line[0].x) + "," + Num(-line[0].y);
  if (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Polyline_(const Polyline& line, bool closed, const std::string& style) {
  return "<polyline points=\"" + Points(line, closed) + "\" " + style + "/>\n";
}

std::string Line(double x0, double y0, double x1, double y1, const std::string& style) {
  return "<line x1=\"" + Num(x0) + "\" y1=\"" + Num(y0) + "\" x2=\"" + Num(x1) + "\" y2=\"" +
         Num(y1) + "\" " + style + "/>\n";
}

std::string Text(double x, double y, const std::string& text, const std::string& colour) {
  return "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"4\" fill=\"" + colour +
         "\" font-family=\"sans-serif\">" + text + "</text>\n";
}

}  // namespace

std::string SvgText(const WingResult& result, const Project& project) {
  const double margin = 10;
  Box box;
  box.Add({0, 0});
  for (const Polyline* line : {&result.root_profile, &result.tip_profile, &result.left_face,
                               &result.right_face, &result.left_tower, &result.right_tower})
    for (const Point2& p : *line) box.Add(p);
  // The view's edges on whole centimetres, so that the grid lines fall on round values.
  const double x0 = std::floor(box.x0 / 10) * 10 - margin;
  const double x1 = std::ceil(box.x1 / 10) * 10 + margin;
  const double top = -(std::ceil(box.y1 / 10) * 10 + margin);
  const double side_bottom = -(std::floor(box.y0 / 10) * 10 - margin);
  // The plan view below, z growing downwards from the left tower plane.
  const double plan_top = side_bottom + 20;
  const double distance = project.machine.tower_distance;
  const double plan_bottom = plan_top + std::ceil(distance / 10) * 10 + 10;
  const double legend = plan_bottom + 5;
  const double bottom = legend + 7 * 6 + 5;
  const double width = x1 - x0;
  const double height = bottom - top;

  std::string svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "mm\" height=\"" +
         Num(height) + "mm\" viewBox=\"" + Num(x0) + " " + Num(top) + " " + Num(width) + " " +
         Num(height) + "\">\n";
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
  svg += "<rect x=\"" + Num(x0) + "\" y=\"" + Num(top) + "\" width=\"" + Num(width) +
         "\" height=\"" + Num(height) + "\" fill=\"white\"/>\n";
  svg += "<rect x=\"" + Num(x0) + "\" y=\"" + Num(top) + "\" width=\"" + Num(width) +
         "\" height=\"" + Num(side_bottom - top) + "\" fill=\"url(#cm)\"/>\n";
  svg += "<rect x=\"" + Num(x0) + "\" y=\"" + Num(plan_top - 10) + "\" width=\"" + Num(width) +
         "\" height=\"" + Num(plan_bottom - plan_top + 10) + "\" fill=\"url(#cm)\"/>\n";

  // Side view.
  const std::string thin = "fill=\"none\" stroke-width=\"0.25\"";
  svg += Polyline_(result.root_profile, true, thin + " stroke=\"black\"");
  svg += Polyline_(result.tip_profile, true, thin + " stroke=\"#707070\" stroke-dasharray=\"2 1\"");
  // Each path, cut parts solid and the moves with the wire off thin and dashed.
  const auto path = [&](const Polyline& points, const std::string& colour) {
    std::string s;
    for (std::size_t k = 0; k < result.moves.size(); ++k) {
      const Polyline segment{points[k], points[k + 1]};
      s += Polyline_(segment, false,
                     IsCutting(result.moves[k].stage)
                         ? thin + " stroke=\"" + colour + "\""
                         : "fill=\"none\" stroke-width=\"0.15\" stroke-dasharray=\"1 1\" "
                           "stroke=\"" +
                               colour + "\"");
    }
    return s;
  };
  svg += path(result.left_face, "#008000");
  svg += path(result.right_face, "#e07000");
  svg += path(result.left_tower, "#0050d0");
  svg += path(result.right_tower, "#d00000");
  for (const Move& move : result.moves) {
    if (move.stage != Stage::kDown) continue;
    for (const Point2& p : {move.left_face, move.right_face})
      svg += "<circle cx=\"" + Num(p.x) + "\" cy=\"" + Num(-p.y) +
             "\" r=\"0.8\" fill=\"none\" stroke=\"#800080\" stroke-width=\"0.2\"/>\n";
  }

  // Plan view.
  const double left_z = project.block.left;
  const double right_z = left_z + project.block.width;
  const bool mirror = project.cut.mirror;
  const Polyline& left_profile = mirror ? result.tip_profile : result.root_profile;
  const Polyline& right_profile = mirror ? result.root_profile : result.tip_profile;
  Box left_box, right_box;
  for (const Point2& p : left_profile) left_box.Add(p);
  for (const Point2& p : right_profile) right_box.Add(p);
  const double block_x0 = std::min(left_box.x0, right_box.x0);
  const double block_x1 = std::max(left_box.x1, right_box.x1);
  svg += Line(x0, plan_top, x1, plan_top, "stroke=\"#0050d0\" stroke-width=\"0.4\"");
  svg += Line(x0, plan_top + distance, x1, plan_top + distance,
              "stroke=\"#d00000\" stroke-width=\"0.4\"");
  svg += "<rect x=\"" + Num(block_x0) + "\" y=\"" + Num(plan_top + left_z) + "\" width=\"" +
         Num(block_x1 - block_x0) + "\" height=\"" + Num(right_z - left_z) +
         "\" fill=\"#fff3c0\" fill-opacity=\"0.6\" stroke=\"#a08000\" stroke-width=\"0.25\"/>\n";
  svg += Line(left_box.x0, plan_top + left_z, left_box.x1, plan_top + left_z,
              "stroke=\"#008000\" stroke-width=\"0.6\"");
  svg += Line(right_box.x0, plan_top + right_z, right_box.x1, plan_top + right_z,
              "stroke=\"#e07000\" stroke-width=\"0.6\"");

  // Legend.
  const struct {
    const char* colour;
    const char* text;
  } entries[] = {
      {"black", "emplanture (profil dessiné)"},
      {"#707070", "saumon (profil dessiné)"},
      {"#008000", "fil sur la face gauche du bloc"},
      {"#e07000", "fil sur la face droite du bloc"},
      {"#0050d0", "tour gauche"},
      {"#d00000", "tour droite"},
      {"#800080", "points d'entrée ; pointillés : fil froid"},
  };
  double y = legend + 5;
  for (const auto& entry : entries) {
    svg += Line(x0 + 5, y - 1.2, x0 + 15, y - 1.2,
                std::string("stroke=\"") + entry.colour + "\" stroke-width=\"0.6\"");
    svg += Text(x0 + 18, y, entry.text, entry.colour);
    y += 6;
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace filtrac::wing
