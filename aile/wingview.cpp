/*
 * Paints a cutting job as a front view with a view from above beneath it, and the wire over both.
 * SetJob builds the scene that both views are drawn from, SetWire sets or clears the wire, and
 * each asks for a repaint. The front view's transform lasts from one job to the next, while the
 * plan works out its own at each paint. fitted_ tells whether the front transform came from Fit: a
 * resize fits again only then, and the wheel, a drag and ZoomBy clear it.
 */
#include "aile/wingview.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace filtrac::aile {

using wing::Point2;
using wing::Polyline;

namespace {

constexpr double kMargin = 16;  // px around a fitted picture

using wing::Role;

// The front view's paths and how each is drawn: the profiles, the towers' paths and the
// wire's loops round the profiles, which show the faces' cut (the SVG draws the faces' whole
// paths instead). Widths in pixels.
struct FrontStyle {
  Role role;
  // A pointer to a member, so that the table stays constant while colours() supplies the actual
  // colours at each paint.
  QColor PictureColours::*colour;
  double width;
};
constexpr FrontStyle kFrontStyles[] = {
    {Role::kRootProfile, &PictureColours::root_profile, 1},
    {Role::kTipProfile, &PictureColours::tip_profile, 1},
    {Role::kLeftTower, &PictureColours::left_tower, 1.5},
    {Role::kRightTower, &PictureColours::right_tower, 1.5},
    {Role::kRootKerf, &PictureColours::root_kerf, 2},
    {Role::kTipKerf, &PictureColours::tip_kerf, 2},
};

// Null means that the front view leaves this role out. FrontBox and PaintFront both ask here, so
// the paths that are fitted are the ones that are drawn.
const FrontStyle* StyleOf(Role role) {
  for (const FrontStyle& style : kFrontStyles)
    if (style.role == role) return &style;
  return nullptr;
}

QPointF Px(const ViewTransform& t, Point2 mm) {
  const Point2 p = t.ToPixels(mm);
  return {p.x, p.y};
}

void DrawLine(QPainter& painter, const ViewTransform& t, const Polyline& line, bool closed) {
  if (line.size() < 2) return;
  QPainterPath path(Px(t, line.front()));
  for (std::size_t i = 1; i < line.size(); ++i) path.lineTo(Px(t, line[i]));
  if (closed) path.closeSubpath();
  painter.drawPath(path);
}

QPen Pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(colour, width, style);
  // A cosmetic pen keeps its width in pixels whatever transform the painter has.
  pen.setCosmetic(true);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Leaves the painter without a pen, so a caller has to set one before its next line; the brush is
// cleared so that later shapes are not filled.
void Dot(QPainter& painter, QPointF at, const QColor& colour, double radius) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(at, radius, radius);
  painter.setBrush(Qt::NoBrush);
}

}  // namespace

WingView::WingView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 160);
  setMouseTracking(false);
  setAutoFillBackground(false);
}

// Takes what the plan leaves, so the two areas share the height without overlapping.
QRect WingView::FrontArea() const {
  return QRect(0, 0, width(), height() - PlanArea().height());
}

QRect WingView::PlanArea() const {
  // A quarter of the height, but at least 60 px: 400 gives 100, and 200 gives 60 rather than 50.
  const int h = std::max(60, height() / 4);
  return QRect(0, height() - h, width(), h);
}

QRect WingView::LegendArea() const {
  // The height allows for PaintLegend's five entries with 6 px above and below, so another entry
  // there needs a larger count here.
  const QFontMetrics metrics = fontMetrics();
  return QRect(0, 0, 40 + metrics.horizontalAdvance("emplanture (face gauche)  "),
               12 + 5 * metrics.height());
}

void WingView::SetJob(std::shared_ptr<const wing::Job> job) {
  // The job must not be null, as its result and project are read at once. Holding the pointer
  // keeps the job alive for the legend, which reads its mirror setting.
  job_ = std::move(job);
  scene_ = wing::MakeScene(job_->result, job_->project);
  // A job that left the view is fitted again, unless the user has zoomed or panned since.
  if (fit_next_ || (fitted_ && !InView(FrontBox()))) {
    // Cleared so that later jobs leave the view alone while they stay inside it.
    fit_next_ = false;
    Fit();
  }
  update();
}

void WingView::SetWire(std::optional<WireAt> wire) {
  wire_ = wire;
  update();
}

wing::Box WingView::FrontBox() const {
  if (!scene_) return {};
  // What the front view draws, home included; the whole travel when there is no job to show.
  wing::Box box;
  box.Add({0, 0});
  for (const wing::ScenePath& path : scene_->paths)
    if (StyleOf(path.role)) box.Add(path.points);
  const Point2 travel = scene_->travel;
  // Travel that is zero, infinite or not a number is left out, as it would spoil the fit.
  if (scene_->Paths({Role::kLeftTower}).empty() && travel.x > 0 && travel.y > 0 &&
      std::isfinite(travel.x) && std::isfinite(travel.y))
    box.Add(travel);
  return box;
}

bool WingView::InView(const wing::Box& box) const {
  // Nothing to show counts as in view, so an empty box does not cause a new fit.
  if (box.empty) return true;
  // Two opposite corners are enough, since the transform only scales, shifts and flips.
  const Point2 a = front_.ToPixels({box.left, box.bottom});
  const Point2 b = front_.ToPixels({box.right, box.top});
  // Half a pixel of slack lets a point that rounding puts just over the edge still count as
  // inside.
  const QRectF shown = QRectF(FrontArea()).adjusted(-0.5, -0.5, 0.5, 0.5);
  return shown.contains(QPointF(a.x, a.y)) && shown.contains(QPointF(b.x, b.y));
}

void WingView::Fit() {
  const QRect area = FrontArea();
  // The front area starts at the widget's origin, so the fit needs no shift afterwards, unlike the
  // plan's.
  front_.Fit(FrontBox(), area.width(), area.height(), kMargin);
  fitted_ = true;
  update();
}

void WingView::ZoomBy(double factor) {
  const QRect area = FrontArea();
  front_.ZoomAt(factor, area.width() / 2.0, area.height() / 2.0);
  fitted_ = false;
  update();
}

void WingView::resizeEvent(QResizeEvent*) {
  if (fitted_) Fit();
}

void WingView::wheelEvent(QWheelEvent* event) {
  // A usual wheel notch is 120 units, and finer devices give fractions of a step. Two notches zoom
  // by 1.25 squared, about 1.56; a purely sideways scroll gives 0 and is ignored.
  const double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  const QPointF at = event->position();
  front_.ZoomAt(std::pow(1.25, steps), at.x(), at.y());
  fitted_ = false;
  update();
  event->accept();
}

void WingView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) drag_ = event->position().toPoint();
}

void WingView::mouseMoveEvent(QMouseEvent* event) {
  // The buttons are checked as well, so a drag whose release did not arrive here stops panning.
  if (!drag_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint now = event->position().toPoint();
  // Pans by the movement since the last event only, which is why drag_ moves on to the current
  // point.
  front_.Pan(now.x() - drag_->x(), now.y() - drag_->y());
  drag_ = now;
  fitted_ = false;
  update();
}

void WingView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) drag_.reset();
}

void WingView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Fit();
}

void WingView::paintEvent(QPaintEvent*) {
  const PictureColours c = colours();
  QPainter painter(this);
  painter.fillRect(rect(), c.background);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.save();
  // Keeps a zoomed front view out of the plan; the restore below lifts the clip before the plan is
  // painted.
  painter.setClipRect(FrontArea());
  PaintFront(painter, c);
  PaintLegend(painter, c);
  painter.restore();
  PaintPlan(painter, c);
}

void WingView::PaintFront(QPainter& painter, const PictureColours& c) const {
  if (!scene_) return;
  const ViewTransform& t = front_;
  const Point2 travel = scene_->travel;
  painter.setPen(Pen(c.travel, 1, Qt::DashLine));
  // y points up in millimetres, so (0, travel.y) is the top left corner on screen.
  painter.drawRect(QRectF(Px(t, {0, travel.y}), Px(t, {travel.x, 0})));

  // In the scene's order, the kerf paths on top; each path whole, hot or not.
  for (const wing::ScenePath& path : scene_->paths) {
    if (const FrontStyle* style = StyleOf(path.role)) {
      painter.setPen(Pen(c.*style->colour, style->width));
      DrawLine(painter, t, path.points, path.closed);
    }
  }

  if (wire_) {
    painter.setPen(Pen(c.wire, 2));
    painter.drawLine(Px(t, wire_->left_tower), Px(t, wire_->right_tower));
    Dot(painter, Px(t, wire_->left_tower), c.left_tower, 4);
    Dot(painter, Px(t, wire_->right_tower), c.right_tower, 4);
    Dot(painter, Px(t, wire_->left_face), c.wire, 3.5);
    Dot(painter, Px(t, wire_->right_face), c.wire, 3.5);
  }
}

void WingView::PaintLegend(QPainter& painter, const PictureColours& c) const {
  struct Entry {
    QColor colour;
    const char* text;
  };
  // Mirroring puts the root on the right face, so the face names swap while the colours stay with
  // root and tip.
  const bool mirror = job_ && job_->project.cut.mirror;
  const Entry entries[] = {
      {c.root_kerf, mirror ? "emplanture (face droite)" : "emplanture (face gauche)"},
      {c.tip_kerf, mirror ? "saumon (face gauche)" : "saumon (face droite)"},
      {c.left_tower, "tour gauche"},
      {c.right_tower, "tour droite"},
      {c.travel, "course des tours"},
  };
  // Slightly transparent, so that paths under the legend still show faintly without hiding its
  // text.
  QColor veil = c.background;
  veil.setAlpha(220);
  painter.fillRect(LegendArea(), veil);
  const int line = painter.fontMetrics().height();
  int y = 6;
  for (const Entry& entry : entries) {
    painter.setPen(Pen(entry.colour, 2));
    painter.drawLine(QPointF(8, y + line / 2.0), QPointF(28, y + line / 2.0));
    painter.setPen(c.text);
    // Text is placed by its baseline, hence the ascent added to the top of the line.
    painter.drawText(QPointF(34, y + painter.fontMetrics().ascent()),
                     QString::fromUtf8(entry.text));
    y += line;
  }
}

void WingView::PaintPlan(QPainter& painter, const PictureColours& c) const {
  const QRect area = PlanArea();
  painter.setPen(Pen(c.travel, 1));
  painter.drawLine(area.topLeft(), area.topRight());
  painter.setPen(c.text);
  painter.drawText(area.adjusted(6, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, "Vue de dessus");
  if (!scene_) return;
  const wing::Scene& s = *scene_;
  const double span = s.tower_distance;
  const double depth = s.travel_x;
  // Written as !(x > 0) so that a value that is not a number also returns here.
  if (!(span > 0) || !(depth > 0) || !std::isfinite(span) || !std::isfinite(depth)) return;

  // z to the right, x downwards (the leading edges on top), the whole machine fitted.
  ViewTransform t;
  wing::Box box;
  box.Add({0, 0});
  // The depth goes in as a negative y, as in `at` below, because ViewTransform takes y upwards and
  // x must run downwards.
  box.Add({span, -depth});
  // Fits as if the area began at (0, 0) with 16 px less height for the heading, and the pan then
  // moves the result into place. An area 100 px high gives 84 px to the fit, shifted down by 16.
  t.Fit(box, area.width(), area.height() - 16, 8);
  t.Pan(area.left(), area.top() + 16);
  const auto at = [&](double z, double x) { return Px(t, {z, -x}); };

  const double left = s.left_face_z;
  const double right = s.right_face_z;
  painter.setPen(Pen(c.travel, 1, Qt::DashLine));
  painter.drawRect(QRectF(at(0, 0), at(span, depth)));
  painter.setPen(Pen(c.left_tower, 2));
  painter.drawLine(at(0, 0), at(0, depth));
  painter.setPen(Pen(c.right_tower, 2));
  painter.drawLine(at(span, 0), at(span, depth));

  // The panel between the block's faces: leading and trailing edges from face to face.
  if (s.left_chord && s.right_chord) {
    const double l0 = s.left_chord->front, l1 = s.left_chord->back;
    const double r0 = s.right_chord->front, r1 = s.right_chord->back;
    painter.setPen(Qt::NoPen);
    painter.setBrush(c.block);
    // The block runs from the smaller front to the larger back, so it encloses both chords: fronts
    // at 10 and 40 with backs at 210 and 160 give 10 to 210.
    painter.drawRect(QRectF(at(left, std::min(l0, r0)), at(right, std::max(l1, r1))));
    QPolygonF panel;
    // Corners in order round the outline; swapping the last two would cross the edges.
    panel << at(left, l0) << at(right, r0) << at(right, r1) << at(left, l1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Pen(c.text, 1));
    painter.drawPolygon(panel);
  } else {
    // Without both chords there is no panel to outline, so just the two faces are drawn, across
    // the whole depth.
    painter.setPen(Pen(c.travel, 1));
    painter.drawLine(at(left, 0), at(left, depth));
    painter.drawLine(at(right, 0), at(right, depth));
  }
  if (wire_) {
    painter.setPen(Pen(c.wire, 2));
    // Seen from above, only the wire's x matters; its height plays no part here.
    painter.drawLine(at(0, wire_->left_tower.x), at(span, wire_->right_tower.x));
    Dot(painter, at(left, wire_->left_face.x), c.wire, 3);
    Dot(painter, at(right, wire_->right_face.x), c.wire, 3);
  }
}

}  // namespace filtrac::aile
