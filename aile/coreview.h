// The part in 3D: the foam block (its edges) and the core as the wire leaves it, shaded, turned
// with the mouse; during the simulation, the wire across the block.
//
// A left drag turns the scene (Orbit), a double click turns it back to where it started.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QWidget>
#include <memory>
#include <optional>

#include "aile/orbit.h"
#include "aile/timeline.h"
#include "wing/job.h"

namespace filtrac::aile {

namespace colours {
// The core's colour lit straight on; its faces are this darkened by their slant to the light.
inline const QColor kCore{240, 200, 110};
inline const QColor kBlockEdge{150, 140, 110};
}  // namespace colours

class CoreView : public QWidget {
  Q_OBJECT

 public:
  explicit CoreView(QWidget* parent = nullptr);

  void SetJob(std::shared_ptr<const wing::Job> job);
  void SetWire(std::optional<WireAt> wire);
  const Orbit& orbit() const { return orbit_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void FitOrbit();
  // The block and the core, drawn again only when the job, the turn or the size change.
  void PaintScene();

  std::shared_ptr<const wing::Job> job_;
  wing::Mesh core_;
  wing::Point3 low_, high_;  // the block's corners
  std::optional<WireAt> wire_;
  Orbit orbit_;
  QImage scene_;
  bool scene_stale_ = true;
  std::optional<QPoint> drag_;
};

}  // namespace filtrac::aile
