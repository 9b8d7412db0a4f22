// The programs' icons, painted from their pictures in iconpicture.h.
#pragma once

#include <QIcon>
#include <QImage>
#include <vector>

#include "shell/iconpicture.h"

class QPainter;

namespace filtrac {

// Paints an icon's picture (the editor's by default) into a square of SIDE pixels at the
// painter's origin.
void PaintIcon(QPainter& painter, int side, const std::vector<IconShape>& picture = CutterIcon());

// The icon at SIDE pixels, on a transparent background.
QImage IconImage(int side, const std::vector<IconShape>& picture = CutterIcon());

// The editor's and the wing designer's icons at the usual sizes, each painted when first asked
// for; need a QGuiApplication.
QIcon FiltracIcon();
QIcon AileIcon();

}  // namespace filtrac
