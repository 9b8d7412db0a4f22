// The ".cut" lines of a path: one a point, the segment's travel time then the left (G) and
// right (D) towers' coordinates.
#pragma once

#include <string>
#include <vector>

#include "editor/path.h"
#include "numbers/numberformat.h"
#include "numbers/real.h"

namespace filtrac {

// The cutting speed as typed: read like any field, and above zero, else "La vitesse doit être
// supérieure à zéro". "2" gives 2; "0", "-1" and "abc" fail.
Real ParseSpeed(const NumberFormat& format, const std::string& text);

// The one text of a move: "T:" t " XG:" xg " YG:" yg " XD:" xd " YD:" yd, each number by
// `RealToText`. (5, 10, 0, 10, 0) gives "T:5.000000 XG:10.000000 YG:0.000000 XD:10.000000
// YD:0.000000" with a '.' format.
std::string CutLine(const NumberFormat& format, Real t, Real xg, Real yg, Real xd, Real yd);

// The same text appended to `text`, for callers that build many lines in one buffer.
void AppendCutLine(std::string& text, const NumberFormat& format, Real t, Real xg, Real yg, Real xd,
                   Real yd);

// The travel time of a move from (x0, y0) to (x1, y1): t = d / speed, with d the stored
// distance between them. From (0, 0) to (10, 0) at 2 mm/s: 5.
Real MoveTime(Real x0, Real y0, Real x1, Real y1, Real speed);

// The travel time from point k - 1 to point k (1 <= k) of the path: t = d / speed, with d the
// stored distance between them.
Real SegmentTime(const Path& path, int k, Real speed);

// Replaces `lines` with lines 1 to LastPoint (none when LastPoint < 1), line k the move to
// point k with both towers at the point. An error at point k (a distance or time beyond the
// stored range) ends the generation there: `lines` then holds lines 1 to k - 1, and the
// error propagates.
void GenerateCutData(const Path& path, Real speed, const NumberFormat& format,
                     std::vector<std::string>& lines);

// The same, returning the lines.
std::vector<std::string> GenerateCutData(const Path& path, Real speed, const NumberFormat& format);

}  // namespace filtrac
