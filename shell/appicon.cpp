#include "shell/appicon.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>

#include "shell/iconpicture.h"

namespace filtrac {

namespace {

QColor ToQColor(IconColour colour) {
  return QColor(colour.r, colour.g, colour.b, colour.a);
}

QBrush ToBrush(const std::optional<IconFill>& fill) {
  if (!fill) return Qt::NoBrush;
  if (!fill->bottom) return ToQColor(fill->top);
  QLinearGradient gradient(0, 0, 0, kIconGrid);
  gradient.setColorAt(0, ToQColor(fill->top));
  gradient.setColorAt(1, ToQColor(*fill->bottom));
  return gradient;
}

QPen ToPen(const std::optional<IconStroke>& stroke) {
  if (!stroke) return Qt::NoPen;
  // SVG's default joins and caps: mitre joins, flat ends unless round.
  return QPen(ToQColor(stroke->colour), stroke->width, Qt::SolidLine,
              stroke->roundCap ? Qt::RoundCap : Qt::FlatCap, Qt::MiterJoin);
}

void PaintShape(QPainter& painter, const IconShape& shape) {
  painter.setBrush(ToBrush(shape.fill));
  painter.setPen(ToPen(shape.stroke));
  QPolygonF points;
  for (const IconPoint& point : shape.points) points << QPointF(point.x, point.y);
  switch (shape.kind) {
    case IconShape::Kind::kRect:
      painter.drawRoundedRect(QRectF(points[0], points[1]), shape.cornerRadius, shape.cornerRadius);
      break;
    case IconShape::Kind::kPolygon:
      painter.drawPolygon(points);
      break;
    case IconShape::Kind::kLine:
      painter.drawLine(points[0], points[1]);
      break;
  }
}

}  // namespace

void PaintIcon(QPainter& painter, int side) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(side / kIconGrid, side / kIconGrid);
  for (const IconShape& shape : CutterIcon()) PaintShape(painter, shape);
  painter.restore();
}

QImage IconImage(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PaintIcon(painter, side);
  return image;
}

QIcon FiltracIcon() {
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64, 128, 256})
    icon.addPixmap(QPixmap::fromImage(IconImage(side)));
  return icon;
}

}  // namespace filtrac
