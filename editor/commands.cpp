/*
 * Turns mouse and keyboard input into changes of the shared EditorState, then has the view
 * redrawn. The mode decides what a drag does: a press records the button and pixel, the moves that
 * follow work from that record, and a release clears the button so that later moves change
 * nothing. Navigation keys and typed coordinates act on the selected point whatever the mode.
 */
#include "editor/commands.h"

#include "editor/redrawview.h"
#include "numbers/numbertext.h"

namespace filtrac {

namespace {

void SetMode(EditorState& state, EditorView& view, Mode mode) {
  // Comes first so that an error while loading the shape leaves the previous mode in force.
  view.LoadPointerShape(mode);
  state.Mode = mode;
}

}  // namespace

void ButtonAddClick(EditorState& state, EditorView& view) {
  SetMode(state, view, Mode::Add);
}

void ButtonModifyClick(EditorState& state, EditorView& view) {
  SetMode(state, view, Mode::Modify);
}

void ButtonMoveClick(EditorState& state, EditorView& view) {
  SetMode(state, view, Mode::MoveZoom);
}

void PaintBoxMouseDown(EditorState& s, EditorView& view, MouseButton button, int px, int py) {
  s.PressedButton = button;
  const MmPoint p = s.ToMm(px, py, view.PaintBox().Height());
  s.LastMouseX = px;
  s.LastMouseY = py;
  if (s.Mode == Mode::Add && button == MouseButton::Left) {
    s.path.Append(p.x, p.y);
    RedrawView(s, view);
  }
}

void PaintBoxMouseMove(EditorState& s, EditorView& view, int px, int py) {
  if (s.Mode == Mode::Modify && s.PressedButton == MouseButton::Left) {
    const MmPoint p = s.ToMm(px, py, view.PaintBox().Height());
    s.path.PointX.Set(s.CurrentPoint, p.x);
    s.path.PointY.Set(s.CurrentPoint, p.y);
    // The fields show the coordinates read back from the path, not the pointer's own.
    view.SetFieldText(Field::EditX, RealToText(view.Format(), s.path.PointX[s.CurrentPoint]));
    view.SetFieldText(Field::EditY, RealToText(view.Format(), s.path.PointY[s.CurrentPoint]));
    RedrawView(s, view);
  }
  if (s.Mode == Mode::MoveZoom && s.PressedButton == MouseButton::Right) {
    // From Zoom 1, 5 pixels down give 1.5; 20 pixels up would give -1, which the floor turns into
    // 0.3. The floor also keeps the pan's division below away from zero.
    s.Zoom = s.Zoom + Ext(py - s.LastMouseY) * Ext(0.1L);
    if (s.Zoom <= Ext(0.3L)) s.Zoom = Ext(0.3L);
    s.LastMouseY = py;
    RedrawView(s, view);
  }
  if (s.Mode == Mode::MoveZoom && s.PressedButton == MouseButton::Left) {
    // Dividing by Zoom turns pixels into drawing units: at Zoom 2, 10 pixels shift the view by 5.
    // Storing the pixel afterwards makes each move add only its own distance.
    s.ViewX = s.ViewX + Ext(px - s.LastMouseX) / s.Zoom;
    s.ViewY = s.ViewY + Ext(py - s.LastMouseY) / s.Zoom;
    s.LastMouseX = px;
    s.LastMouseY = py;
    RedrawView(s, view);
  }
}

void PaintBoxMouseUp(EditorState& state) {
  state.PressedButton = MouseButton::None;
}

void KeyDown(EditorState& state, EditorView& view, Key key) {
  NavigateKey(state, view, key);
}

void NavigateKey(EditorState& s, EditorView& view, Key key) {
  const int k = s.CurrentPoint;
  // StepExponent 0 gives 100 mm, 2 gives 1 mm.
  auto step = [&] { return Ext(100) / PowerOfTen(s.StepExponent); };
  switch (key) {
    case Key::Right:
      s.path.PointX.Set(k, s.path.PointX[k] + step());
      break;
    case Key::Left:
      s.path.PointX.Set(k, s.path.PointX[k] - step());
      break;
    case Key::Up:
      s.path.PointY.Set(k, s.path.PointY[k] + step());
      break;
    case Key::Down:
      s.path.PointY.Set(k, s.path.PointY[k] - step());
      break;
    case Key::PageUp:
      s.StepExponent = s.StepExponent + 1;
      break;
    case Key::PageDown:
      if (s.StepExponent > 0) s.StepExponent = s.StepExponent - 1;
      break;
    case Key::Home:
      s.CurrentPoint = s.CurrentPoint + 1;
      break;
    case Key::End:
      if (s.CurrentPoint > 1) s.CurrentPoint = s.CurrentPoint - 1;
      break;
    default:
      break;
  }
  // With LastPoint 4, Home pressed on point 4 selects 5 and extends the path to 5.
  if (s.path.LastPoint < s.CurrentPoint) s.path.LastPoint = s.CurrentPoint;
  view.SetFieldText(Field::EditPointer, IntegerText(s.CurrentPoint));
  RedrawView(s, view);
}

void NumericValue(EditorState& s, EditorView& view, Key key) {
  if (key != Key::Return) return;
  s.path.PointX.Set(s.CurrentPoint, ParseField(view.Format(), view.FieldText(Field::EditX)));
  s.path.PointY.Set(s.CurrentPoint, ParseField(view.Format(), view.FieldText(Field::EditY)));
  RedrawView(s, view);
}

}  // namespace filtrac
