// The program's icon, painted from the one picture in iconpicture.h.
#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

namespace filtrac {

// Paints the icon into a square of SIDE pixels at the painter's origin.
void PaintIcon(QPainter& painter, int side);

// The icon at SIDE pixels, on a transparent background.
QImage IconImage(int side);

// The icon at the usual sizes, each painted when first asked for; needs a QGuiApplication.
QIcon FiltracIcon();

}  // namespace filtrac
