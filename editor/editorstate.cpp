/*
 * Derives the view's origins from its position, zoom and the area size; ToMm relies on them, so
 * ComputeOrigins must follow any change.
 */
#include "editor/editorstate.h"

namespace filtrac {

void EditorState::Init(int width, int height) {
  *this = EditorState();
  ComputeOrigins(width, height);
}

void EditorState::ComputeOrigins(int width, int height) {
  OriginX = ViewX + Ext(width) / (Ext(2) * Zoom);
  OriginY = ViewY - Ext(height) / (Ext(2) * Zoom);
}

MmPoint EditorState::ToMm(int px, int py, int height) const {
  return {Ext(px) / Zoom - OriginX, Ext(height - py) / Zoom + OriginY};
}

}  // namespace filtrac
