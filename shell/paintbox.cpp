#include "shell/paintbox.h"

#include <QMouseEvent>
#include <QPainter>

namespace filtrac {

namespace {

Color FaceColor(const QWidget& w) {
  return w.palette().color(QPalette::Button).rgb() & 0xFFFFFF;
}

}  // namespace

PaintBoxWidget::PaintBoxWidget(QWidget* parent) : QWidget(parent), canvas_(1, 1, FaceColor(*this)) {
  setObjectName("PaintBox");
  // Moves without a button pressed matter too: a zoom drag goes on while right is held.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage PaintBoxWidget::image() const {
  return QImage(reinterpret_cast<const uchar*>(canvas_.Pixels()), canvas_.Width(), canvas_.Height(),
                canvas_.Width() * 4, QImage::Format_RGB32);
}

void PaintBoxWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // Until the first drawing the area is one colour: filled, the buffer is never made.
  if (const auto blank = canvas_.BlankColor()) {
    painter.fillRect(event->rect(), QColor(static_cast<QRgb>(*blank)));
    return;
  }
  painter.drawImage(event->rect(), image(), event->rect());
}

void PaintBoxWidget::resizeEvent(QResizeEvent*) {
  if (width() == canvas_.Width() && height() == canvas_.Height()) return;
  canvas_.Resize(std::max(width(), 1), std::max(height(), 1), FaceColor(*this));
  if (isVisible()) emit resized();
}

void PaintBoxWidget::mousePressEvent(QMouseEvent* event) {
  const MouseButton button = event->button() == Qt::LeftButton    ? MouseButton::Left
                             : event->button() == Qt::RightButton ? MouseButton::Right
                                                                  : MouseButton::None;
  const QPoint p = event->position().toPoint();
  emit mouseDown(button, p.x(), p.y());
}

void PaintBoxWidget::mouseMoveEvent(QMouseEvent* event) {
  // A release that another window took (an error box opened during a drag) is caught up
  // here, so a drag never goes on with no button held.
  if (event->buttons() == Qt::NoButton) emit mouseUp();
  const QPoint p = event->position().toPoint();
  emit mouseMove(p.x(), p.y());
}

void PaintBoxWidget::mouseReleaseEvent(QMouseEvent*) {
  emit mouseUp();
}

}  // namespace filtrac
