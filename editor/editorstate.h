// Everything the editor knows: the path, the selection, the keyboard step, the view and
// what the mouse is doing. One object, alive for the whole run; commands are functions of it.
#pragma once

#include <string>

#include "editor/path.h"
#include "numbers/real.h"

namespace filtrac {

enum class MouseButton { None, Left, Right };

// The editing mode, chosen by the mode buttons: "add", "modify" and "MoveZoom".
enum class Mode { Add, Modify, MoveZoom };

struct PixelPoint {
  int x = 0;
  int y = 0;
};

struct MmPoint {
  Real x;
  Real y;
};

struct EditorState {
  Path path;             // at start the single point 1 at (0, 0)
  int CurrentPoint = 2;  // the selected point, at start one above the path end
  int StepExponent = 2;  // an arrow key moves by 100 / 10^StepExponent mm
  Real Zoom = Ext(4);    // pixels per millimetre
  Real ViewX = Ext(-50);
  Real ViewY = Ext(50);   // the area's centre shows the world point (-ViewX, ViewY)
  Real OriginX, OriginY;  // derived by ComputeOrigins
  Real Speed = Ext(2);    // mm/s
  filtrac::Mode Mode = Mode::Add;
  MouseButton PressedButton = MouseButton::None;
  int LastMouseX = 0, LastMouseY = 0;
  // A picture is on the drawing area: a redraw went to its end, so a resize redraws it.
  bool Drawn = false;

  // The start values, with the origins for a drawing area of width x height pixels.
  void Init(int width, int height);

  // OriginX = ViewX + W / (2 Zoom) and OriginY = ViewY - H / (2 Zoom): with the start view
  // on a 713 x 502 area, 39.125 and -12.75.
  void ComputeOrigins(int width, int height);

  // Millimetres to a pixel of an area `height` pixels high, rounding half to even:
  // (0, 0) at start on a 713 x 502 area gives (156, 451), 156.5 going to 156.
  PixelPoint ToPixel(Real x, Real y, int height) const {
    // Stored reals stay below 2^127, so these sums and products stay far inside the extended
    // range and can raise no fault: the plain operations give what the checked ones would.
    // Only the rounding to a pixel can fail.
    const long double zoom = Zoom.value();
    return {Round((x.value() + OriginX.value()) * zoom),
            Round(height - (y.value() - OriginY.value()) * zoom)};
  }

  // A pixel to millimetres, no rounding but the store: (0, 502) at start gives
  // (-39.125, -12.75).
  MmPoint ToMm(int px, int py, int height) const;
};

}  // namespace filtrac
