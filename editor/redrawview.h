// Putting the editor state on the screen.
#pragma once

#include "editor/canvas.h"
#include "editor/editorstate.h"
#include "editor/editorview.h"

namespace filtrac {

constexpr Color kGridColor = Rgb(128, 128, 128);
constexpr Color kMarkColor = Rgb(0, 128, 0);
constexpr Color kPathColor = Rgb(0, 0, 0);

// Drawing in millimetres: the arguments are stored reals, converted by the state's origins
// and zoom on an area as high as the canvas.
void MoveToMm(const EditorState& state, Canvas& canvas, Real x, Real y);
void LineToMm(const EditorState& state, Canvas& canvas, Real x, Real y);

// A circle of radius 3 pixels around (x, y); the offsets of 3 apply before rounding, so the
// start point at pixel 156.5, 451 gets the box 154..160 x 448..454.
void MarkPoint(const EditorState& state, Canvas& canvas, Real x, Real y);

// The steps of a redraw, in this order after the fields are written.
// Clears the whole area with the brush and recomputes the origins for its size.
void ClearArea(EditorState& state, Canvas& canvas);
// The grey lines of the visible multiples of 10 mm, vertical ones first.
void DrawGrid(const EditorState& state, Canvas& canvas);
// The green mark around the selected point.
void DrawMark(const EditorState& state, Canvas& canvas);
// The black path from point 1 to LastPoint.
void DrawPath(const EditorState& state, Canvas& canvas);

// Rewrites the X, Y and point-number fields, clears the area (and asks for it to be shown),
// draws the grid (when checked), the mark and the path, then focuses the point-number field and
// marks the state `Drawn`. An error on the way (a pixel beyond the 32-bit range) leaves what
// was done so far, and the state as drawn or not as it was.
void RedrawView(EditorState& state, EditorView& view);

}  // namespace filtrac
