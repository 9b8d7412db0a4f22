/*
 * Draws a job's foam block and core into a cached image, and lays the wire over it at each paint.
 * SetJob builds the mesh and the block's bounds, then FitOrbit centres the orbit on them, so the
 * bounds must be set first. A new job, a resize, a drag or a double click marks the image stale,
 * and the next paint rebuilds it through PaintScene. Moving the wire alone reuses the image,
 * without sorting the triangles again.
 */
#include "aile/coreview.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "aile/colours.h"

namespace filtrac::aile {

namespace {

QPointF At(const Projected& p) {
  return {p.x, p.y};
}

}  // namespace

CoreView::CoreView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 150);
  setMouseTracking(false);
}

// Painting copes with having no job yet, but `job` here must not be null: its result is read at
// once.
void CoreView::SetJob(std::shared_ptr<const wing::Job> job) {
  job_ = std::move(job);
  core_ = {};
  const wing::WingResult& r = job_->result;
  if (!r.root_core.empty()) core_ = wing::CoreMesh(r, job_->project);
  // The block: around both faces' cuts, the lead-in included, between its faces.
  wing::Box box;
  box.Add(r.root_kerf);
  box.Add(r.tip_kerf);
  for (const wing::Move& move : r.moves)
    if (wing::IsCutting(move.stage)) {
      box.Add(move.left_face);
      box.Add(move.right_face);
    }
  // With no cut at all the box has no bounds; a single point at the origin gives the block finite
  // corners.
  if (box.empty) box.Add(wing::Point2{0, 0});
  const wing::BlockSettings& block = job_->project.block;
  low_ = {box.left, box.bottom, block.left};
  high_ = {box.right, box.top, block.left + block.width};
  FitOrbit();
  update();
}

void CoreView::SetWire(std::optional<WireAt> wire) {
  wire_ = wire;
  update();
}

void CoreView::FitOrbit() {
  const wing::Point3 centre{(low_.x + high_.x) / 2, (low_.y + high_.y) / 2, (low_.z + high_.z) / 2};
  // Half the block's diagonal, so that the sphere holds it whichever way it is turned: 30 x 40 x
  // 120 gives 130 / 2 = 65.
  const double radius = std::hypot(high_.x - low_.x, high_.y - low_.y, high_.z - low_.z) / 2;
  orbit_.Fit(centre, radius, width(), height());
  scene_stale_ = true;
}

void CoreView::PaintScene() {
  const PictureColours c = PictureColoursFor(palette());
  scene_ = QImage(size(), QImage::Format_RGB32);
  scene_.fill(c.background);
  scene_stale_ = false;
  if (!job_) return;
  QPainter painter(&scene_);
  painter.setRenderHint(QPainter::Antialiasing);
  // The block's twelve edges, behind the core.
  const auto corner = [&](int k) {
    return wing::Point3{k & 1 ? high_.x : low_.x, k & 2 ? high_.y : low_.y,
                        k & 4 ? high_.z : low_.z};
  };
  painter.setPen(QPen(Readable(colours::kBlockEdge, c.background, kLineContrast), 1));
  // Bits 0, 1 and 2 of k choose the high x, y and z, so corner 5 is high x, low y, high z. An edge
  // joins two corners that differ in one bit and is drawn from the one where that bit is clear,
  // hence once.
  for (int k = 0; k < 8; ++k)
    for (const int bit : {1, 2, 4})
      if (!(k & bit))
        painter.drawLine(At(orbit_.Project(corner(k))), At(orbit_.Project(corner(k | bit))));

  // The core's triangles from the farthest to the nearest, each lit by its slant to the
  // viewer; those turned away are hidden behind the others.
  std::vector<Projected> points;
  points.reserve(core_.vertices.size());
  for (const wing::Point3& v : core_.vertices) points.push_back(orbit_.Project(v));
  std::vector<int> order(core_.triangles.size());
  std::iota(order.begin(), order.end(), 0);
  // The sum orders triangles as their mean depth would; the smallest is the farthest and is
  // painted first.
  const auto depth = [&](int t) {
    const auto& [a, b, c] = core_.triangles[t];
    return points[a].depth + points[b].depth + points[c].depth;
  };
  std::sort(order.begin(), order.end(), [&](int a, int b) { return depth(a) < depth(b); });
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const int t : order) {
    const auto& [a, b, c] = core_.triangles[t];
    const wing::Point3 pa = core_.vertices[a], pb = core_.vertices[b], pc = core_.vertices[c];
    const wing::Point3 u{pb.x - pa.x, pb.y - pa.y, pb.z - pa.z};
    const wing::Point3 v{pc.x - pa.x, pc.y - pa.y, pc.z - pa.z};
    // The cross product of two edges, turned as the scene is. The viewer is on the positive z
    // side, so this relies on the mesh winding its triangles to give outward normals.
    const wing::Point3 n =
        orbit_.Turned({u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x});
    const double length = std::hypot(n.x, n.y, n.z);
    // Leaves out flat triangles, which have no normal and would divide by zero below, and those
    // edge-on or turned away.
    if (!(length > 0) || n.z <= 0) continue;
    // From 1 facing the viewer down towards 0.35 edge-on: at 60 degrees n.z / length is 0.5, the
    // light 0.675, and a red of 240 becomes 162.
    const double light = 0.35 + 0.65 * n.z / length;
    const QColor colour(int(colours::kCore.red() * light), int(colours::kCore.green() * light),
                        int(colours::kCore.blue() * light));
    painter.setPen(QPen(colour, 1));
    painter.setBrush(colour);
    const QPointF corners[] = {At(points[a]), At(points[b]), At(points[c])};
    painter.drawPolygon(corners, 3);
  }
}

void CoreView::paintEvent(QPaintEvent*) {
  if (scene_stale_ || scene_.size() != size()) PaintScene();
  QPainter painter(this);
  painter.drawImage(0, 0, scene_);
  if (!wire_ || !job_) return;
  // The wire from tower to tower through its points on both faces.
  const double towers = job_->project.machine.tower_distance;
  const auto on = [](wing::Point2 p, double z) { return wing::Point3{p.x, p.y, z}; };
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(PictureColoursFor(palette()).wire, 2));
  painter.drawLine(At(orbit_.Project(on(wire_->left_tower, 0))),
                   At(orbit_.Project(on(wire_->right_tower, towers))));
}

void CoreView::resizeEvent(QResizeEvent*) {
  FitOrbit();
}

void CoreView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) drag_ = event->position().toPoint();
}

void CoreView::mouseMoveEvent(QMouseEvent* event) {
  if (!drag_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  orbit_.Turn(at.x() - drag_->x(), at.y() - drag_->y());
  // The next event then turns by its own step, not by the whole drag again.
  drag_ = at;
  scene_stale_ = true;
  update();
}

void CoreView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) drag_.reset();
}

void CoreView::mouseDoubleClickEvent(QMouseEvent*) {
  orbit_.Reset();
  scene_stale_ = true;
  update();
}

}  // namespace filtrac::aile
