/*
 * Repaints the drawing area from the editor state. RedrawView fills the fields, clears the area,
 * then paints grid, mark and path in that order, so the path lies on top. The steps convert
 * millimetres through the origins, which ClearArea must first refresh for the current canvas size.
 * A coordinate that cannot be rounded to a pixel throws and ends the redraw midway.
 */
#include "editor/redrawview.h"

#include <cstdint>

#include "numbers/numbertext.h"

namespace filtrac {

void MoveToMm(const EditorState& state, Canvas& canvas, Real x, Real y) {
  const PixelPoint p = state.ToPixel(x, y, canvas.Height());
  canvas.MoveTo(p.x, p.y);
}

void LineToMm(const EditorState& state, Canvas& canvas, Real x, Real y) {
  const PixelPoint p = state.ToPixel(x, y, canvas.Height());
  canvas.LineTo(p.x, p.y);
}

// Rounds the box edges from the unrounded centre, not from ToPixel's result: point (0, 0) at start
// on a 713 x 502 area has its centre at (156.5, 451), giving the box 154, 448, 160, 454.
void MarkPoint(const EditorState& state, Canvas& canvas, Real x, Real y) {
  const Ext px = (x + state.OriginX) * state.Zoom;
  const Ext py = Ext(canvas.Height()) - (y - state.OriginY) * state.Zoom;
  canvas.Ellipse(Round(px - Ext(3)), Round(py - Ext(3)), Round(px + Ext(3)), Round(py + Ext(3)));
}

namespace {

// The selected point's coordinates and number.
void WriteFields(const EditorState& s, EditorView& view) {
  view.SetFieldText(Field::EditX, RealToText(view.Format(), s.path.PointX[s.CurrentPoint]));
  view.SetFieldText(Field::EditY, RealToText(view.Format(), s.path.PointY[s.CurrentPoint]));
  view.SetFieldText(Field::EditPointer, IntegerText(s.CurrentPoint));
}

}  // namespace

void ClearArea(EditorState& s, Canvas& canvas) {
  canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
  s.ComputeOrigins(canvas.Width(), canvas.Height());
}

void DrawGrid(const EditorState& s, Canvas& canvas) {
  const int w = canvas.Width();
  const int h = canvas.Height();
  canvas.SetPenColor(kGridColor);
  // The visible multiples of 10 mm, rounded to the nearest one at each end. The line's
  // position 10 i is computed as a real, which holds it exactly for any loop index.
  const std::int64_t first_x = Round(-Ext(s.OriginX) * Ext(0.1L));
  // At start on a 713 x 502 area the indexes run from Round(-3.9125) = -4 to Round(13.9125) = 14;
  // the line at -40 mm falls just outside and is left to the canvas to clip.
  const std::int64_t last_x = Round(Ext(w) / (s.Zoom * Ext(10)) - s.OriginX * Ext(0.1L));
  for (std::int64_t i = first_x; i <= last_x; ++i) {
    const Real x = Ext(10) * Ext(static_cast<long double>(i));
    MoveToMm(s, canvas, x, s.OriginY);
    LineToMm(s, canvas, x, s.OriginY + Ext(h) / s.Zoom);
  }
  const std::int64_t first_y = Round(s.OriginY * Ext(0.1L));
  const std::int64_t last_y = Round(Ext(h) / (s.Zoom * Ext(10)) + s.OriginY * Ext(0.1L));
  for (std::int64_t j = first_y; j <= last_y; ++j) {
    const Real y = Ext(10) * Ext(static_cast<long double>(j));
    MoveToMm(s, canvas, -Ext(s.OriginX), y);
    LineToMm(s, canvas, Ext(w) / s.Zoom - s.OriginX, y);
  }
}

void DrawMark(const EditorState& s, Canvas& canvas) {
  canvas.SetPenColor(kMarkColor);
  // A selection beyond the stored points reads as (0, 0), so the mark then sits on the wire's
  // start point.
  MarkPoint(s, canvas, s.path.PointX[s.CurrentPoint], s.path.PointY[s.CurrentPoint]);
}

void DrawPath(const EditorState& s, Canvas& canvas) {
  MoveToMm(s, canvas, s.path.PointX[1], s.path.PointY[1]);
  canvas.SetPenColor(kPathColor);
  for (int k = 1; k <= s.path.LastPoint; ++k)
    LineToMm(s, canvas, s.path.PointX[k], s.path.PointY[k]);
}

void RedrawView(EditorState& s, EditorView& view) {
  WriteFields(s, view);
  Canvas& canvas = view.PaintBox();
  ClearArea(s, canvas);
  // Shown once the command returns: whatever the steps below draw, even when one fails.
  view.RepaintPaintBox();
  if (view.GridChecked()) DrawGrid(s, canvas);
  DrawMark(s, canvas);
  DrawPath(s, canvas);
  view.FocusPointField();
  // Reached only when the steps above succeeded; an exception leaves Drawn at its previous value.
  s.Drawn = true;
}

}  // namespace filtrac
