// The 3D view of the core on the offscreen platform: what it shows where, turned by real mouse
// events, with the wire of the simulation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <numbers>
#include <set>

#include "aile/ailewindow.h"
#include "aile/colours.h"
#include "aile/coreview.h"
#include "aile/wingview.h"
#include "wing/projectfile.h"

namespace filtrac::aile {
namespace {

// Loads the example project and runs the whole job afresh on each call, so no test shares a job
// with another. FILTRAC_EXAMPLES must be defined by the build as the examples directory.
std::shared_ptr<const wing::Job> SampleJob() {
  return std::make_shared<wing::Job>(wing::RunJob(
      wing::LoadProject(std::filesystem::path(FILTRAC_EXAMPLES) / "wing.filtrac.toml")));
}

QPoint Pixel(const Projected& p) {
  return {int(std::lround(p.x)), int(std::lround(p.y))};
}

// A pixel of the core: its colour lit by some slant, the channels in the core's proportions.
bool IsCore(QRgb pixel) {
  // Red gives the light factor and green and blue must follow it within 3 levels: at half the
  // core's red, they must be about half the core's green and blue. Pixels with red under 40 are
  // rejected first, because rounding makes the ratio too coarse there.
  const QColor c(pixel), core = colours::kCore;
  if (c.red() < 40) return false;
  const double light = double(c.red()) / core.red();
  return std::abs(c.green() - light * core.green()) < 3 &&
         std::abs(c.blue() - light * core.blue()) < 3;
}

// Searches the 3 by 3 pixels around the point, since rounding in Pixel and a thin line's smoothed
// edges can shift the colour by a pixel. The point must lie at least one pixel inside the image.
bool NearWire(const QImage& image, QPoint at) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QColor c(image.pixel(at + QPoint(dx, dy)));
      const QColor w = PictureColoursFor(QApplication::palette()).wire;
      if (std::abs(c.red() - w.red()) + std::abs(c.green() - w.green()) +
              std::abs(c.blue() - w.blue()) <
          60)
        return true;
    }
  return false;
}

// A point inside the core: a third of the way along the chords, between both surfaces, half-way
// across the block.
wing::Point3 InsideTheCore(const wing::Job& job) {
  const wing::Polyline& root = job.result.root_core;
  const wing::Polyline& tip = job.result.tip_core;
  wing::Point2 sum{0, 0};
  // Averages matching root and tip points, then all those midpoints, which gives the mean of the
  // outline's points half-way between the two ends. Points are paired by index, so the tip needs
  // at least as many as the root.
  for (std::size_t i = 0; i < root.size(); ++i) sum = sum + 0.5 * (root[i] + tip[i]);
  const wing::Point2 middle = (1.0 / root.size()) * sum;  // inside a convex-ish airfoil
  return {middle.x, middle.y, job.project.block.left + job.project.block.width / 2};
}

void Drag(QWidget* w, QPoint from, QPoint to) {
  // The events are sent directly, so the widget has handled the whole drag when this returns.
  QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton,
                    Qt::LeftButton, {});
  QCoreApplication::sendEvent(w, &press);
  for (int k = 1; k <= 4; ++k) {
    // Each point is computed from the start, so rounding does not add up, and k = 4 lands exactly
    // on the end point.
    const QPoint at = from + k * (to - from) / 4;
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(w, &move);
  }
  QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton,
                      Qt::NoButton, {});
  QCoreApplication::sendEvent(w, &release);
}

TEST(CoreView, ShowsTheShadedCoreInsideTheBlockAndTurnsWithTheMouse) {
  const auto job = SampleJob();
  // InsideTheCore divides by the number of outline points, so an empty outline would give no
  // usable point.
  ASSERT_TRUE(job->result.ok());
  CoreView view;
  view.resize(500, 400);
  view.SetJob(job);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const wing::Point3 inside = InsideTheCore(*job);
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const QImage image = view.grab().toImage();
    // Widget coordinates index the grabbed image directly, which holds at a device pixel ratio of
    // 1.
    EXPECT_TRUE(IsCore(image.pixel(Pixel(view.orbit().Project(inside)))));
    // Several faces, lit differently; the corners of the widget are background.
    int core = 0;
    std::set<int> shades;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (IsCore(image.pixel(x, y))) ++core, shades.insert(QColor(image.pixel(x, y)).red());
    EXPECT_GT(core, 5000);
    // A flatly filled outline would give a single shade of red.
    EXPECT_GT(shades.size(), 10u);
    // The mask drops alpha, so only the colour is compared.
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF,
              PictureColoursFor(QApplication::palette()).background.rgb() & 0xFFFFFF);
    return image;
  };
  const QImage first = check("at first");
  const double turn = view.orbit().turn(), tilt = view.orbit().tilt();
  Drag(&view, {250, 200}, {350, 150});
  // The drag goes 100 pixels right and 50 up; y grows downwards, so the tilt falls.
  EXPECT_NEAR(view.orbit().turn(), turn + 100 * Orbit::kRadiansPerPixel, 1e-12);
  EXPECT_NEAR(view.orbit().tilt(), tilt - 50 * Orbit::kRadiansPerPixel, 1e-12);
  EXPECT_NE(check("turned"), first);
  // Tilted past the top, it stops at a view from straight above.
  Drag(&view, {250, 10}, {250, 390});
  EXPECT_NEAR(view.orbit().tilt(), std::numbers::pi / 2, 1e-12);
  check("from above");
  QTest::mouseDClick(&view, Qt::LeftButton, {}, {250, 200});
  EXPECT_EQ(view.orbit().turn(), Orbit::kStartTurn);
  // Comparing whole images also catches any view state besides turn and tilt that the double click
  // leaves changed.
  EXPECT_EQ(view.grab().toImage(), first);
}

TEST(CoreView, TheWireCrossesTheBlockWhereTheSimulationHasIt) {
  const auto job = SampleJob();
  CoreView view;
  view.resize(500, 400);
  view.SetJob(job);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const Timeline timeline(job->result.moves);
  // Projects the wire's point on the left or right block face with the view's current orbit.
  const auto on_face = [&](const WireAt& wire, bool left) {
    const double z = job->project.block.left + (left ? 0 : job->project.block.width);
    const wing::Point2 p = left ? wire.left_face : wire.right_face;
    return Pixel(view.orbit().Project({p.x, p.y, z}));
  };
  // No wire has been set yet, so none may be drawn.
  EXPECT_FALSE(NearWire(view.grab().toImage(), on_face(timeline.At(0), true)));
  // The two times must put the wire clearly apart on screen, or the later check that the early
  // position is empty would fail.
  const WireAt early = timeline.At(timeline.duration() * 0.3);
  const WireAt late = timeline.At(timeline.duration() * 0.6);
  view.SetWire(early);
  QImage image = view.grab().toImage();
  EXPECT_TRUE(NearWire(image, on_face(early, true)));
  EXPECT_TRUE(NearWire(image, on_face(early, false)));
  view.SetWire(late);
  image = view.grab().toImage();
  EXPECT_TRUE(NearWire(image, on_face(late, true)));
  EXPECT_FALSE(NearWire(image, on_face(early, true)));
  view.SetWire(std::nullopt);
  EXPECT_FALSE(NearWire(view.grab().toImage(), on_face(late, true)));
}

}  // namespace
}  // namespace filtrac::aile
