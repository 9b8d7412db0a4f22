#include "aile/colours.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

namespace filtrac::aile {

namespace {

double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double Luminance(const QColor& c) {
  return 0.2126 * Linear(c.redF()) + 0.7152 * Linear(c.greenF()) + 0.0722 * Linear(c.blueF());
}

QColor Mix(const QColor& a, const QColor& b, double share_of_b) {
  const auto mix = [&](double x, double y) { return x + (y - x) * share_of_b; };
  return QColor::fromRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())),
                          float(mix(a.blueF(), b.blueF())));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Readable(const QColor& wanted, const QColor& background, double ratio) {
  if (ContrastRatio(wanted, background) >= ratio) return wanted;
  // Towards the end of the lightness scale that stands out more from the background.
  const bool lighter = ContrastRatio(Qt::white, background) > ContrastRatio(Qt::black, background);
  const QColor hsl = wanted.toHsl();
  const float hue = std::max(0.0f, hsl.hslHueF());
  const float saturation = hsl.hslSaturationF();
  float lightness = hsl.lightnessF();
  QColor c = wanted;
  for (int i = 0; i < 100 && ContrastRatio(c, background) < ratio; ++i) {
    lightness = std::clamp(lightness + (lighter ? 0.01f : -0.01f), 0.0f, 1.0f);
    c = QColor::fromHslF(hue, saturation, lightness).toRgb();
  }
  return c;
}

PictureColours PictureColoursFor(const QPalette& palette) {
  const QColor back = palette.color(QPalette::Base);
  // The thin lines (the travel, the profiles as designed) at the lines' contrast, the paths
  // the wire follows at the text's, so that they stand out in either theme.
  const auto thin = [&](QColor wanted) { return Readable(wanted, back, kLineContrast); };
  const auto bold = [&](QColor wanted) { return Readable(wanted, back, kTextContrast); };
  PictureColours c;
  c.background = back;
  c.text = bold(palette.color(QPalette::Text));
  c.travel = thin(QColor(140, 140, 140));
  c.root_profile = thin(QColor(120, 170, 120));
  c.tip_profile = thin(QColor(220, 170, 110));
  c.root_kerf = bold(QColor(0, 130, 0));
  c.tip_kerf = bold(QColor(220, 110, 0));
  c.left_tower = bold(QColor(30, 80, 220));
  c.right_tower = bold(QColor(200, 20, 40));
  c.block = Mix(back, QColor(200, 170, 90), 0.3);
  c.wire = bold(QColor(200, 0, 200));
  return c;
}

QColor ProblemColour(const QPalette& palette) {
  return Readable(QColor(170, 0, 0), palette.color(QPalette::Base), kTextContrast);
}

namespace {

// The palette's base tinted towards `tint` as far as its text stays readable on it.
QColor Tinted(const QPalette& palette, const QColor& tint) {
  const QColor base = palette.color(QPalette::Base);
  const QColor text = palette.color(QPalette::Text);
  for (double share = 0.35; share > 0; share -= 0.05) {
    const QColor tinted = Mix(base, tint, share);
    if (ContrastRatio(text, tinted) >= kTextContrast) return tinted;
  }
  return base;
}

}  // namespace

QColor CurrentLineColour(const QPalette& palette) {
  return Tinted(palette, palette.color(QPalette::Highlight));
}

QColor UnreadableFieldColour(const QPalette& palette) {
  return Tinted(palette, QColor(230, 40, 40));
}

}  // namespace filtrac::aile
