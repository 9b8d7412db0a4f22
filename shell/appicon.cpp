/*
 * Draws icon pictures, lists of shapes in grid units, with QPainter at whatever pixel size is
 * asked for. Shapes are painted in list order, so later ones cover earlier ones. An icon engine
 * puts this behind QIcon and keeps each pixmap it has rendered. The engine refers to its picture
 * without copying it, so the picture must outlive the icon.
 */
#include "shell/appicon.h"

#include <QColor>
#include <QIconEngine>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>
#include <map>
#include <utility>

#include "shell/iconpicture.h"

namespace filtrac {

namespace {

QColor ToQColor(IconColour colour) {
  return QColor(colour.r, colour.g, colour.b, colour.a);
}

// The gradient spans the whole grid, not the shape: one reaching from a quarter to three quarters
// of the height shows only the middle half of the blend.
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

// A rectangle reads its first two points as top left and bottom right corners, and a line reads
// them as its ends, so both kinds need at least two points.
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

void PaintIcon(QPainter& painter, int side, const std::vector<IconShape>& picture) {
  // The scale, hint, brush and pen are set on the caller's painter, so its state is saved here and
  // put back at the end.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(side / kIconGrid, side / kIconGrid);
  for (const IconShape& shape : picture) PaintShape(painter, shape);
  painter.restore();
}

QImage IconImage(int side, const std::vector<IconShape>& picture) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, which would show wherever no shape is painted.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PaintIcon(painter, side, picture);
  return image;
}

namespace {

constexpr int kSides[] = {16, 24, 32, 48, 64, 128, 256};

// Paints each size when it is first asked for: at start-up the window icon is only set,
// and often no size is ever drawn.
class PictureIconEngine : public QIconEngine {
 public:
  explicit PictureIconEngine(const std::vector<IconShape>& picture) : picture_(picture) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const int side = std::min(rect.width(), rect.height());
    painter->drawPixmap(rect.topLeft(), pixmap(QSize(side, side), mode, state));
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const int side = std::min(size.width(), size.height());
    if (side <= 0) return {};
    // The state is not in the key, so On and Off share a pixmap. The shorter side decides:
    // requests for 48x32 and 32x32 both use 32.
    const auto key = std::make_pair(side, static_cast<int>(mode));
    if (const auto found = cache_.find(key); found != cache_.end()) return found->second;
    QPixmap image = QPixmap::fromImage(IconImage(side, picture_));
    // Disabled and selected looks come from the style, as for any other icon.
    if (mode != QIcon::Normal) image = QIcon(image).pixmap(size, mode, state);
    cache_.emplace(key, image);
    return image;
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    return {side, side};
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (int side : kSides) sizes.append(QSize(side, side));
    return sizes;
  }

  // The copy shares the picture and starts with the pixmaps already cached.
  QIconEngine* clone() const override { return new PictureIconEngine(*this); }

 private:
  const std::vector<IconShape>& picture_;
  std::map<std::pair<int, int>, QPixmap> cache_;
};

}  // namespace

QIcon FiltracIcon() {
  // QIcon takes ownership of the engine.
  return QIcon(new PictureIconEngine(CutterIcon()));
}

QIcon AileIcon() {
  return QIcon(new PictureIconEngine(WingIcon()));
}

}  // namespace filtrac
