// The ".cut" lines of a path: one a point, the segment's travel time then the left (G) and
// right (D) towers' coordinates, both towers at the same place.
#pragma once

#include <string>
#include <vector>

#include "editor/editorstate.h"

namespace filtrac {

// The cutting speed as typed: read like any field, and above zero, else "La vitesse doit être
// supérieure à zéro". "2" gives 2; "0", "-1" and "abc" fail.
Real ParseSpeed(const std::string& text);

// Line k of the path (1 <= k): "T:" t " XG:" x " YG:" y " XD:" x " YD:" y, each number by
// `RealToText`, with t = d / speed and d, the stored distance from point k - 1 to point k.
// From (0, 0) to (10, 0) at speed 2: "T:5.000000 XG:10.000000 YG:0.000000 XD:10.000000
// YD:0.000000".
std::string CutLine(const EditorState& state, int k, Real speed);

// Lines 1 to LastPoint (none when LastPoint < 1).
std::vector<std::string> GenerateCutData(const EditorState& state, Real speed = Ext(2));

}  // namespace filtrac
