#include "editor/commands.h"

#include "editor/numbertext.h"
#include "editor/redrawview.h"

namespace filtrac {

namespace {

void SetMode(EditorState& state, EditorView& view, const char* file, const char* mode) {
  view.LoadPointerShape(file);
  state.Mode = mode;
}

}  // namespace

void ButtonAddClick(EditorState& state, EditorView& view) {
  SetMode(state, view, "add.cur", "add");
}

void ButtonModifyClick(EditorState& state, EditorView& view) {
  SetMode(state, view, "cross.cur", "modify");
}

void ButtonMoveClick(EditorState& state, EditorView& view) {
  SetMode(state, view, "move.cur", "MoveZoom");
}

void PaintBoxMouseDown(EditorState& s, EditorView& view, MouseButton button, int px, int py) {
  s.PressedButton = button;
  const MmPoint p = s.ToMm(px, py, view.PaintBox().Height());
  s.LastMouseX = px;
  s.LastMouseY = py;
  if (s.Mode == "add" && button == MouseButton::Left) {
    s.path.Append(p.x, p.y);
    RedrawView(s, view);
  }
}

void PaintBoxMouseMove(EditorState& s, EditorView& view, int px, int py) {
  if (s.Mode == "modify" && s.PressedButton == MouseButton::Left) {
    const MmPoint p = s.ToMm(px, py, view.PaintBox().Height());
    s.path.PointX.Set(s.CurrentPoint, p.x);
    s.path.PointY.Set(s.CurrentPoint, p.y);
    view.SetFieldText(Field::EditX, RealToText(view.Format(), s.path.PointX[s.CurrentPoint]));
    view.SetFieldText(Field::EditY, RealToText(view.Format(), s.path.PointY[s.CurrentPoint]));
    RedrawView(s, view);
  }
  if (s.Mode == "MoveZoom" && s.PressedButton == MouseButton::Right) {
    s.Zoom = s.Zoom + Ext(py - s.LastMouseY) * Ext(0.1L);
    if (s.Zoom <= Ext(0.3L)) s.Zoom = Ext(0.3L);
    s.LastMouseY = py;
    RedrawView(s, view);
  }
  if (s.Mode == "MoveZoom" && s.PressedButton == MouseButton::Left) {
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

void KeyDown(EditorState& state, EditorView& view, int key) {
  NavigateKey(state, view, key);
}

void NavigateKey(EditorState& s, EditorView& view, int key) {
  const int k = s.CurrentPoint;
  auto step = [&] { return Ext(100) / PowerOfTen(s.StepExponent); };
  switch (key) {
    case vk::kRight:
      s.path.PointX.Set(k, s.path.PointX[k] + step());
      break;
    case vk::kLeft:
      s.path.PointX.Set(k, s.path.PointX[k] - step());
      break;
    case vk::kUp:
      s.path.PointY.Set(k, s.path.PointY[k] + step());
      break;
    case vk::kDown:
      s.path.PointY.Set(k, s.path.PointY[k] - step());
      break;
    case vk::kPageUp:
      s.StepExponent = s.StepExponent + 1;
      break;
    case vk::kPageDown:
      if (s.StepExponent > 0) s.StepExponent = s.StepExponent - 1;
      break;
    case vk::kHome:
      s.CurrentPoint = s.CurrentPoint + 1;
      break;
    case vk::kEnd:
      if (s.CurrentPoint > 1) s.CurrentPoint = s.CurrentPoint - 1;
      break;
    default:
      break;
  }
  if (s.path.LastPoint < s.CurrentPoint) s.path.LastPoint = s.CurrentPoint;
  view.SetFieldText(Field::EditPointer, IntegerText(s.CurrentPoint));
  RedrawView(s, view);
}

void NumericValue(EditorState& s, EditorView& view, int key) {
  if (key != vk::kReturn) return;
  s.path.PointX.Set(s.CurrentPoint, ParseField(view.Format(), view.FieldText(Field::EditX)));
  s.path.PointY.Set(s.CurrentPoint, ParseField(view.Format(), view.FieldText(Field::EditY)));
  RedrawView(s, view);
}

}  // namespace filtrac
