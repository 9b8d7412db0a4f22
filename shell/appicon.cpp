#include "shell/appicon.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace filtrac {

namespace {

// The picture on a 64 x 64 grid, scaled to the pixmap.
constexpr qreal kGrid = 64;

void DrawCutter(QPainter& painter) {
  painter.setPen(QPen(QColor(0x3a, 0x55, 0x70), 1.5));
  QLinearGradient sky(0, 0, 0, kGrid);
  sky.setColorAt(0, QColor(0xe6, 0xf0, 0xfa));
  sky.setColorAt(1, QColor(0xbf, 0xd4, 0xe8));
  painter.setBrush(sky);
  painter.drawRoundedRect(QRectF(1, 1, 62, 62), 9, 9);

  // Bench.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x5b, 0x4a, 0x3a));
  painter.drawRect(QRectF(4, 52, 56, 5));

  // Foam block, its top face lit.
  painter.setPen(QPen(QColor(0xb8, 0x5a, 0x7e), 1));
  painter.setBrush(QColor(0xf3, 0x9c, 0xbb));
  painter.drawRect(QRectF(19, 29, 26, 23));
  painter.setBrush(QColor(0xf9, 0xc8, 0xda));
  const QPointF top[] = {{19, 29}, {24, 24}, {50, 24}, {45, 29}};
  painter.drawPolygon(top, 4);
  const QPointF side[] = {{45, 29}, {50, 24}, {50, 47}, {45, 52}};
  painter.setBrush(QColor(0xd9, 0x7a, 0x9e));
  painter.drawPolygon(side, 4);

  // Towers, each with the carriage that holds one end of the wire.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x4a, 0x52, 0x5c));
  painter.drawRect(QRectF(6, 8, 6, 44));
  painter.drawRect(QRectF(52, 8, 6, 44));
  painter.setBrush(QColor(0xf0, 0xa0, 0x20));
  painter.drawRect(QRectF(4, 33, 10, 6));
  painter.drawRect(QRectF(50, 37, 10, 6));

  // The hot wire: a glow, then the wire itself.
  const QLineF wire(QPointF(14, 36), QPointF(50, 40));
  painter.setPen(QPen(QColor(255, 140, 40, 110), 4.5, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(wire);
  painter.setPen(QPen(QColor(0xd8, 0x20, 0x10), 1.6, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(wire);
}

QPixmap CutterPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / kGrid, size / kGrid);
  DrawCutter(painter);
  return pixmap;
}

}  // namespace

QIcon FiltracIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(CutterPixmap(size));
  return icon;
}

}  // namespace filtrac
