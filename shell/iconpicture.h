// The programs' icons as data: the editor's hot-wire cutter, two towers holding a wire through a
// foam block, and the wing designer's wing section. One picture for every use: the window icon is
// painted from it and the installed SVG and PNG files are written from it, so they cannot drift
// apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace filtrac {

// The picture's coordinates run over a square of this side, y downwards.
inline constexpr double kIconGrid = 64;

struct IconColour {
  std::uint8_t r, g, b, a = 255;
};

struct IconPoint {
  double x, y;
};

// A fill is one colour, or a vertical gradient from the top of the grid to its bottom.
struct IconFill {
  IconColour top;
  std::optional<IconColour> bottom = std::nullopt;
};

struct IconStroke {
  IconColour colour;
  double width;
  bool roundCap = false;
};

// A rectangle (two corners, optionally rounded), a closed polygon or a line segment.
struct IconShape {
  enum class Kind { kRect, kPolygon, kLine } kind;
  std::vector<IconPoint> points;
  double cornerRadius = 0;
  std::optional<IconFill> fill;
  std::optional<IconStroke> stroke;
};

// The shapes in painting order: the editor's (the cutter) and the wing designer's (a wing
// section under the hot wire).
const std::vector<IconShape>& CutterIcon();
const std::vector<IconShape>& WingIcon();

// The picture as a standalone SVG document, SIDE pixels wide and high.
std::string IconSvg(const std::vector<IconShape>& shapes, int side);

}  // namespace filtrac
