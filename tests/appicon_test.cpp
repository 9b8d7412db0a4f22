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

TEST(AppIcon, TheSvgFileShowsThePaintedPicture) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString svg = dir.filePath("icon.svg"), png = dir.filePath("icon.png");
  std::ofstream(svg.toStdString()) << IconSvg(CutterIcon(), 256);

  constexpr int kSide = 128;
  QProcess rsvg;
  rsvg.start("rsvg-convert",
             {"-w", QString::number(kSide), "-h", QString::number(kSide), "-o", png, svg});
  ASSERT_TRUE(rsvg.waitForFinished()) << "rsvg-convert (package librsvg2-bin) is needed";
  ASSERT_EQ(rsvg.exitCode(), 0) << rsvg.readAllStandardError().toStdString();

  const QImage rendered = QImage(png).convertToFormat(QImage::Format_ARGB32);
  const QImage painted = IconImage(kSide).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(rendered.size(), painted.size());
  EXPECT_LT(MeanDifference(rendered, painted), 1.0);
  // A different picture fails the comparison: the same shapes without the last (the wire).
  std::vector<IconShape> shapes = CutterIcon();
  shapes.pop_back();
  std::ofstream(svg.toStdString()) << IconSvg(shapes, 256);
  rsvg.start("rsvg-convert",
             {"-w", QString::number(kSide), "-h", QString::number(kSide), "-o", png, svg});
  ASSERT_TRUE(rsvg.waitForFinished());
  EXPECT_GT(MeanDifference(QImage(png).convertToFormat(QImage::Format_ARGB32), painted), 1.0);
}

}  // namespace
}  // namespace filtrac
