// The wing designer's colours, taken from the desktop's palette so that light and dark themes
// both read well: the picture's background and text are the palette's, and each element keeps
// its hue (root green, tip orange, left tower blue, right tower red) at a lightness with enough
// contrast against that background. Contrast is the ratio of relative luminances (WCAG 2):
// 4.5 for text, 3 for lines.
#pragma once

#include <QColor>

class QPalette;

namespace filtrac::aile {

inline constexpr double kTextContrast = 4.5;
inline constexpr double kLineContrast = 3;

// The contrast ratio of two colours, from 1 (the same luminance) to 21 (black on white).
double ContrastRatio(const QColor& a, const QColor& b);

// `wanted` when it has `ratio` against `background`, else the same hue lightened (on a dark
// background) or darkened (on a light one) until it has; Readable(yellow, white, 3) is a
// dark yellow.
QColor Readable(const QColor& wanted, const QColor& background, double ratio);

// One colour per element of the picture.
struct PictureColours {
  QColor background;
  QColor text;
  QColor travel;
  QColor root_profile;
  QColor tip_profile;
  QColor root_kerf;
  QColor tip_kerf;
  QColor left_tower;
  QColor right_tower;
  QColor block;  // a fill, a little off the background
  QColor wire;
};
PictureColours PictureColoursFor(const QPalette& palette);

// The text of a problem in the status list, on the palette's base.
QColor ProblemColour(const QPalette& palette);
// The background of the current line of a text, with the palette's text readable on it.
QColor CurrentLineColour(const QPalette& palette);
// The background of a field whose text cannot be read, with the palette's text readable on it.
QColor UnreadableFieldColour(const QPalette& palette);

}  // namespace filtrac::aile
