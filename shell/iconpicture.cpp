#include "shell/iconpicture.h"

#include <charconv>
#include <cmath>

namespace filtrac {

namespace {

IconShape Rect(double x, double y, double w, double h, IconFill fill,
               std::optional<IconStroke> stroke = std::nullopt, double radius = 0) {
  return {IconShape::Kind::kRect, {{x, y}, {x + w, y + h}}, radius, fill, stroke};
}

IconShape Polygon(std::vector<IconPoint> points, IconFill fill, IconStroke stroke) {
  return {IconShape::Kind::kPolygon, std::move(points), 0, fill, stroke};
}

IconShape Line(IconPoint a, IconPoint b, IconStroke stroke) {
  return {IconShape::Kind::kLine, {a, b}, 0, std::nullopt, stroke};
}

std::vector<IconShape> MakeCutterIcon() {
  const IconStroke foamEdge{{0xb8, 0x5a, 0x7e}, 1};
  const IconFill towerGrey{{0x4a, 0x52, 0x5c}};
  const IconFill carriageOrange{{0xf0, 0xa0, 0x20}};
  const IconPoint wireLeft{14, 36}, wireRight{50, 40};
  return {
      // Sky.
      Rect(1, 1, 62, 62, {{0xe6, 0xf0, 0xfa}, IconColour{0xbf, 0xd4, 0xe8}},
           IconStroke{{0x3a, 0x55, 0x70}, 1.5}, 9),
      // Bench.
      Rect(4, 52, 56, 5, {{0x5b, 0x4a, 0x3a}}),
      // Foam block: front, lit top, shaded side.
      Rect(19, 29, 26, 23, {{0xf3, 0x9c, 0xbb}}, foamEdge),
      Polygon({{19, 29}, {24, 24}, {50, 24}, {45, 29}}, {{0xf9, 0xc8, 0xda}}, foamEdge),
      Polygon({{45, 29}, {50, 24}, {50, 47}, {45, 52}}, {{0xd9, 0x7a, 0x9e}}, foamEdge),
      // Towers, each with the carriage that holds one end of the wire.
      Rect(6, 8, 6, 44, towerGrey),
      Rect(52, 8, 6, 44, towerGrey),
      Rect(4, 33, 10, 6, carriageOrange),
      Rect(50, 37, 10, 6, carriageOrange),
      // The hot wire: a glow, then the wire itself.
      Line(wireLeft, wireRight, {{255, 140, 40, 110}, 4.5, true}),
      Line(wireLeft, wireRight, {{0xd8, 0x20, 0x10}, 1.6, true}),
  };
}

// A cambered section (four-digit NACA shape, 4 % camber at 40 %, 18 % thick: thicker than a
// model wing's, to read at 16 pixels), chord from x0 to x1 at height y, the nose to the left.
std::vector<IconPoint> WingSection(double x0, double x1, double y) {
  constexpr double kCamber = 0.04, kAt = 0.4, kThickness = 0.18;
  constexpr int kSteps = 14;
  const double chord = x1 - x0;
  const auto camber = [](double x) {
    return x < kAt ? kCamber / (kAt * kAt) * (2 * kAt * x - x * x)
                   : kCamber / ((1 - kAt) * (1 - kAt)) * (1 - 2 * kAt + 2 * kAt * x - x * x);
  };
  const auto half = [](double x) {
    return 5 * kThickness *
           (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
            0.1036 * x * x * x * x);
  };
  std::vector<IconPoint> points;
  // The upper surface from the trailing edge to the nose, then the lower one back.
  for (int i = kSteps; i >= 0; --i) {
    const double x = (1 - std::cos(M_PI * i / kSteps)) / 2;
    points.push_back({x0 + chord * x, y - chord * (camber(x) + half(x))});
  }
  for (int i = 1; i < kSteps; ++i) {
    const double x = (1 - std::cos(M_PI * i / kSteps)) / 2;
    points.push_back({x0 + chord * x, y - chord * (camber(x) - half(x))});
  }
  return points;
}

std::vector<IconShape> MakeWingIcon() {
  const IconPoint wire{8, 40};
  return {
      // Sky.
      Rect(1, 1, 62, 62, {{0xe6, 0xf0, 0xfa}, IconColour{0xbf, 0xd4, 0xe8}},
           IconStroke{{0x3a, 0x55, 0x70}, 1.5}, 9),
      // The section in foam, the kerf path round it.
      Polygon(WingSection(8, 58, 36), {{0xf3, 0x9c, 0xbb}}, {{0x1e, 0x7a, 0x32}, 2}),
      // The hot wire at the nose, seen end on: a glow, then the wire.
      Line(wire, {wire.x + 0.01, wire.y}, {{255, 140, 40, 110}, 9, true}),
      Line(wire, {wire.x + 0.01, wire.y}, {{0xd8, 0x20, 0x10}, 4, true}),
  };
}

// Three decimals at most, trailing zeros dropped, always "." whatever the locale.
std::string Number(double value) {
  char buffer[32];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  std::string text(buffer, end.ptr);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string Hex(IconColour colour) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (std::uint8_t part : {colour.r, colour.g, colour.b}) {
    text += kDigits[part >> 4];
    text += kDigits[part & 15];
  }
  return text;
}

// A colour attribute and, when it is not opaque, its opacity attribute.
std::string Paint(const char* attribute, const char* opacity, IconColour colour) {
  std::string text = std::string(" ") + attribute + "=\"" + Hex(colour) + "\"";
  if (colour.a != 255) text += std::string(" ") + opacity + "=\"" + Number(colour.a / 255.0) + "\"";
  return text;
}

// Fill and stroke attributes; a gradient fill refers to its definition by number.
std::string Style(const IconShape& shape, int gradient) {
  std::string text;
  if (!shape.fill) {
    text += " fill=\"none\"";
  } else if (shape.fill->bottom) {
    text += " fill=\"url(#g" + std::to_string(gradient) + ")\"";
  } else {
    text += Paint("fill", "fill-opacity", shape.fill->top);
  }
  if (shape.stroke) {
    text += Paint("stroke", "stroke-opacity", shape.stroke->colour);
    text += " stroke-width=\"" + Number(shape.stroke->width) + "\"";
    if (shape.stroke->roundCap) text += " stroke-linecap=\"round\"";
  }
  return text;
}

std::string Element(const IconShape& shape, int gradient) {
  const auto& p = shape.points;
  switch (shape.kind) {
    case IconShape::Kind::kRect: {
      std::string text = "<rect x=\"" + Number(p[0].x) + "\" y=\"" + Number(p[0].y) +
                         "\" width=\"" + Number(p[1].x - p[0].x) + "\" height=\"" +
                         Number(p[1].y - p[0].y) + "\"";
      if (shape.cornerRadius > 0) text += " rx=\"" + Number(shape.cornerRadius) + "\"";
      return text + Style(shape, gradient) + "/>";
    }
    case IconShape::Kind::kPolygon: {
      std::string points;
      for (const IconPoint& point : p) {
        if (!points.empty()) points += ' ';
        points += Number(point.x) + "," + Number(point.y);
      }
      return "<polygon points=\"" + points + "\"" + Style(shape, gradient) + "/>";
    }
    case IconShape::Kind::kLine:
      return "<line x1=\"" + Number(p[0].x) + "\" y1=\"" + Number(p[0].y) + "\" x2=\"" +
             Number(p[1].x) + "\" y2=\"" + Number(p[1].y) + "\"" + Style(shape, gradient) + "/>";
  }
  return {};
}

}  // namespace

const std::vector<IconShape>& CutterIcon() {
  static const std::vector<IconShape> shapes = MakeCutterIcon();
  return shapes;
}

const std::vector<IconShape>& WingIcon() {
  static const std::vector<IconShape> shapes = MakeWingIcon();
  return shapes;
}

std::string IconSvg(const std::vector<IconShape>& shapes, int side) {
  const std::string grid = Number(kIconGrid);
  std::string defs, body;
  int gradients = 0;
  for (const IconShape& shape : shapes) {
    if (shape.fill && shape.fill->bottom) {
      const std::string id = "g" + std::to_string(gradients);
      defs +=
          "    <linearGradient id=\"" + id +
          "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"" + grid +
          "\">\n      <stop offset=\"0\"" + Paint("stop-color", "stop-opacity", shape.fill->top) +
          "/>\n      <stop offset=\"1\"" +
          Paint("stop-color", "stop-opacity", *shape.fill->bottom) + "/>\n    </linearGradient>\n";
    }
    body += "  " + Element(shape, gradients) + "\n";
    if (shape.fill && shape.fill->bottom) ++gradients;
  }
  const std::string size = std::to_string(side);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\" height=\"" + size +
         "\" viewBox=\"0 0 " + grid + " " + grid + "\">\n";
  if (!defs.empty()) svg += "  <defs>\n" + defs + "  </defs>\n";
  return svg + body + "</svg>\n";
}

}  // namespace filtrac
