// The installed SVG icon is the picture the program paints: an independent SVG renderer's
// image of it matches the painter's, pixel for pixel within anti-aliasing.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>

#include "shell/appicon.h"
#include "shell/iconpicture.h"

namespace filtrac {
namespace {

// The mean difference of the colour channels, weighted by alpha, over the whole image (0-255).
double MeanDifference(const QImage& a, const QImage& b) {
  double total = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
               std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
    }
  }
  return total / (4.0 * a.width() * a.height());
}

// Each program's icon: the editor's cutter and the wing designer's wing section.
TEST(AppIcon, TheSvgFileShowsThePaintedPicture) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString svg = dir.filePath("icon.svg"), png = dir.filePath("icon.png");
  constexpr int kSide = 128;
  const auto rendered = [&](const std::vector<IconShape>& shapes) {
    std::ofstream(svg.toStdString()) << IconSvg(shapes, 256);
    QProcess rsvg;
    rsvg.start("rsvg-convert",
               {"-w", QString::number(kSide), "-h", QString::number(kSide), "-o", png, svg});
    EXPECT_TRUE(rsvg.waitForFinished()) << "rsvg-convert (package librsvg2-bin) is needed";
    EXPECT_EQ(rsvg.exitCode(), 0) << rsvg.readAllStandardError().toStdString();
    return QImage(png).convertToFormat(QImage::Format_ARGB32);
  };
  for (const auto* picture : {&CutterIcon(), &WingIcon()}) {
    SCOPED_TRACE(picture == &WingIcon() ? "wing" : "cutter");
    const QImage painted = IconImage(kSide, *picture).convertToFormat(QImage::Format_ARGB32);
    const QImage svg_image = rendered(*picture);
    ASSERT_EQ(svg_image.size(), painted.size());
    EXPECT_LT(MeanDifference(svg_image, painted), 1.0);
    // A different picture fails the comparison: its background alone.
    std::vector<IconShape> shapes = *picture;
    shapes.resize(1);
    EXPECT_GT(MeanDifference(rendered(shapes), painted), 1.0);
  }
  // Two pictures: the wing designer's is a foam wing section, wider than high, in the middle.
  const QImage wing = IconImage(kSide, WingIcon()).convertToFormat(QImage::Format_ARGB32);
  EXPECT_GT(MeanDifference(wing, IconImage(kSide, CutterIcon())), 10.0);
  QRect foam;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if (wing.pixel(x, y) == qRgb(0xf3, 0x9c, 0xbb)) foam |= QRect(x, y, 1, 1);
  EXPECT_GT(foam.width(), kSide / 2);
  EXPECT_LT(foam.height(), foam.width() / 3);
  EXPECT_TRUE(foam.contains(kSide / 2, kSide / 2));
}

}  // namespace
}  // namespace filtrac
