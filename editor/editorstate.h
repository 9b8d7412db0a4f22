// Everything the editor knows: the path, the selection, the keyboard step, the view and
// what the mouse is doing. One object, alive for the whole run; commands are functions of it.
#pragma once

#include <string>
#include <vector>

#include "editor/real.h"

namespace filtrac {

// One coordinate of every point. Index 0 is the start point of the wire and stays 0; the
// storage grows as points beyond the end are written, and reads beyond it give 0.
class Coordinates {
 public:
  Real operator[](int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < values_.size() ? values_[index] : Real();
  }
  // Writes a point of the path; index 0 is never written.
  void Set(int index, Real value);

 private:
  std::vector<Real> values_;
};

enum class MouseButton { None, Left, Right };

struct PixelPoint {
  int x = 0;
  int y = 0;
};

struct MmPoint {
  Real x;
  Real y;
};

struct EditorState {
  Coordinates PointX, PointY;
  int LastPoint = 1;     // the path is 1..LastPoint; it never decreases
  int CurrentPoint = 2;  // the selected point, at start one above the path end
  int StepExponent = 2;  // an arrow key moves by 100 / 10^StepExponent mm
  Real Zoom = Ext(4);    // pixels per millimetre
  Real ViewX = Ext(-50);
  Real ViewY = Ext(50);      // the area's centre shows the world point (-ViewX, ViewY)
  Real OriginX, OriginY;     // derived by ComputeOrigins
  Real Speed = Ext(2);       // mm/s
  std::string Mode = "add";  // "add", "modify" or "MoveZoom"
  MouseButton PressedButton = MouseButton::None;
  int LastMouseX = 0, LastMouseY = 0;

  // The start values, with the origins for a drawing area of width x height pixels.
  void Init(int width, int height);

  // OriginX = ViewX + W / (2 Zoom) and OriginY = ViewY - H / (2 Zoom): with the start view
  // on a 713 x 502 area, 39.125 and -12.75.
  void ComputeOrigins(int width, int height);

  // Millimetres to a pixel of an area `height` pixels high, rounding half to even:
  // (0, 0) at start on a 713 x 502 area gives (156, 451), 156.5 going to 156.
  PixelPoint ToPixel(Real x, Real y, int height) const;

  // A pixel to millimetres, no rounding but the store: (0, 502) at start gives
  // (-39.125, -12.75).
  MmPoint ToMm(int px, int py, int height) const;
};

}  // namespace filtrac
