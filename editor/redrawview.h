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

// Rewrites the X, Y and point-number fields, clears the area, recomputes the origins, draws
// the 10 mm grid (when checked), the green mark on the selected point and the black path
// from point 1, then focuses the point-number field. An error on the way (a pixel beyond
// the 32-bit range) leaves what was done so far.
void RedrawView(EditorState& state, EditorView& view);

}  // namespace filtrac
