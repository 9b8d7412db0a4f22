// The drawing area: shows the canvas buffer that the editor draws into, and reports the
// mouse to the main window. It keeps its picture when uncovered.
#pragma once

#include <QWidget>

#include "editor/editorstate.h"
#include "editor/rastercanvas.h"

namespace filtrac {

class PaintBoxWidget : public QWidget {
  Q_OBJECT

 public:
  explicit PaintBoxWidget(QWidget* parent = nullptr);

  RasterCanvas& canvas() { return canvas_; }

  // The buffer as an image (shares the pixels; valid until the next resize).
  QImage image() const;

 signals:
  void mouseDown(filtrac::MouseButton button, int x, int y);
  void mouseMove(int x, int y);
  void mouseUp();
  // The shown area changed size; the buffer already has the new size.
  void resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  RasterCanvas canvas_;
};

}  // namespace filtrac
