// The editing commands: the mode buttons, the drawing area's mouse handlers, the
// point-number field's navigation keys and the typed coordinates. Each command that
// changes the state ends with `RedrawView`; an error stops it with what it already changed.
#pragma once

#include "editor/editorstate.h"
#include "editor/editorview.h"

namespace filtrac {

// The keys the commands know; any other key is `Other`.
enum class Key { Other, Return, PageUp, PageDown, End, Home, Left, Up, Right, Down };

// The mode buttons: the pointer shape of the mode, then the mode. No redraw.
void ButtonAddClick(EditorState& state, EditorView& view);     // Mode::Add
void ButtonModifyClick(EditorState& state, EditorView& view);  // Mode::Modify
void ButtonMoveClick(EditorState& state, EditorView& view);    // Mode::MoveZoom

// A press at pixel (px, py): remembered, and in "add" mode a left press appends the point
// under the pointer after LastPoint (the selection stays).
void PaintBoxMouseDown(EditorState& state, EditorView& view, MouseButton button, int px, int py);

// A move: "modify" with left held puts the selected point under the pointer; "MoveZoom"
// with right held zooms by 0.1 a pixel of vertical movement (down zooms in, never below
// 0.3); "MoveZoom" with left held pans so that the picture follows the pointer.
void PaintBoxMouseMove(EditorState& state, EditorView& view, int px, int py);

void PaintBoxMouseUp(EditorState& state);

// A key pressed in the point-number field, any key: arrows move the selected point by
// 100 / 10^StepExponent mm, Page Up / Page Down make the step ten times smaller / larger
// (at most 100 mm), Home / End select the next / previous point (never below 1). Then the
// path grows to the selected point, and the view is redrawn.
void KeyDown(EditorState& state, EditorView& view, Key key);
void NavigateKey(EditorState& state, EditorView& view, Key key);

// A key pressed in the X or Y field: Enter stores the X text, then the Y text, as the
// selected point's coordinates, and redraws. A text that does not read stops it there.
void NumericValue(EditorState& state, EditorView& view, Key key);

}  // namespace filtrac
