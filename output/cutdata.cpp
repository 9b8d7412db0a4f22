/*
 * Turns a path into ".cut" text, one line per move: its duration, then the position reached by
 * both towers. GenerateCutData times each move from the point before it and formats the line
 * through AppendCutLine. MoveTime divides by the speed, so it must be non-zero, as ParseSpeed
 * ensures.
 */
#include "output/cutdata.h"

#include "numbers/errors.h"
#include "numbers/numbertext.h"

namespace filtrac {

Real ParseSpeed(const NumberFormat& format, const std::string& text) {
  const Real speed = ParseField(format, text);
  // Tests the stored value, so "1e-39", which rounds to zero, is refused too.
  if (speed <= Ext(0)) throw Error("La vitesse doit être supérieure à zéro");
  return speed;
}

void AppendCutLine(std::string& text, const NumberFormat& format, Real t, Real xg, Real yg, Real xd,
                   Real yd) {
  const std::string xgText = RealToText(format, xg);
  const std::string ygText = RealToText(format, yg);
  // Both towers at the same place, the usual case, write each number once.
  const std::string xdText = xd == xg ? xgText : RealToText(format, xd);
  const std::string ydText = yd == yg ? ygText : RealToText(format, yd);
  text += "T:";
  text += RealToText(format, t);
  text += " XG:";
  text += xgText;
  text += " YG:";
  text += ygText;
  text += " XD:";
  text += xdText;
  text += " YD:";
  text += ydText;
}

std::string CutLine(const NumberFormat& format, Real t, Real xg, Real yg, Real xd, Real yd) {
  std::string text;
  text.reserve(80);
  AppendCutLine(text, format, t, xg, yg, xd, yd);
  return text;
}

Real MoveTime(Real x0, Real y0, Real x1, Real y1, Real speed) {
  const Ext dx = x1 - x0;
  const Ext dy = y1 - y0;
  // Storing the distance rounds it to 40 bits before the division; keeping it extended could
  // change the last digits. A move of 3 by 4 at speed 2 takes 5 / 2 = 2.5.
  const Real d = Sqrt(dx * dx + dy * dy);
  return d / speed;
}

// Needs k >= 1, since it reads point k - 1.
Real SegmentTime(const Path& path, int k, Real speed) {
  return MoveTime(path.PointX[k - 1], path.PointY[k - 1], path.PointX[k], path.PointY[k], speed);
}

void GenerateCutData(const Path& path, Real speed, const NumberFormat& format,
                     std::vector<std::string>& lines) {
  lines.clear();
  // Point 0 is only the start, so LastPoint = 0 gives no lines.
  for (int k = 1; k <= path.LastPoint; ++k) {
    const Real x = path.PointX[k];
    const Real y = path.PointY[k];
    lines.push_back(CutLine(format, SegmentTime(path, k, speed), x, y, x, y));
  }
}

std::vector<std::string> GenerateCutData(const Path& path, Real speed, const NumberFormat& format) {
  std::vector<std::string> lines;
  GenerateCutData(path, speed, format, lines);
  return lines;
}

}  // namespace filtrac
