// The picture of a job: in front, the machine's travel, both faces (the profiles as designed
// and the wire's kerf paths) and both tower paths; below, the view from above with the tower
// planes, the block and the panel between its faces. During the simulation, the wire.
//
// The wheel zooms about the pointer, a left drag pans, a double click fits the picture to
// the window. Only the front view zooms; the view from above always shows the whole machine.
#pragma once

#include <QPoint>
#include <QWidget>
#include <memory>
#include <optional>

#include "aile/colours.h"
#include "aile/timeline.h"
#include "aile/viewtransform.h"
#include "wing/job.h"
#include "wing/scene.h"

namespace filtrac::aile {

class WingView : public QWidget {
  Q_OBJECT

 public:
  explicit WingView(QWidget* parent = nullptr);

  // The job to show; the next one is fitted to the window after `FitNextJob`.
  void SetJob(std::shared_ptr<const wing::Job> job);
  void FitNextJob() { fit_next_ = true; }
  // The wire during the simulation, or none.
  void SetWire(std::optional<WireAt> wire);
  const std::optional<WireAt>& wire() const { return wire_; }

  void Fit();
  void ZoomBy(double factor);  // about the front view's centre

  const ViewTransform& transform() const { return front_; }
  // The colours it paints with, from its palette.
  PictureColours colours() const { return PictureColoursFor(palette()); }
  // The part of the widget the front view takes; the view from above is below it.
  QRect FrontArea() const;
  QRect PlanArea() const;
  // Where the front view's legend is drawn.
  QRect LegendArea() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  wing::Box FrontBox() const;
  // The box's corners are within the front view.
  bool InView(const wing::Box& box) const;
  void PaintFront(class QPainter& painter, const PictureColours& c) const;
  void PaintPlan(QPainter& painter, const PictureColours& c) const;
  void PaintLegend(QPainter& painter, const PictureColours& c) const;

  std::shared_ptr<const wing::Job> job_;
  std::optional<wing::Scene> scene_;  // the job's, as the SVG export draws it too
  std::optional<WireAt> wire_;
  ViewTransform front_;
  bool fit_next_ = true;
  bool fitted_ = false;  // the view is as `Fit` left it: a resize fits again
  std::optional<QPoint> drag_;
};

}  // namespace filtrac::aile
