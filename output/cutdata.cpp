#include "output/cutdata.h"

#include "editor/errors.h"
#include "editor/numbertext.h"

namespace filtrac {

Real ParseSpeed(const NumberFormat& format, const std::string& text) {
  const Real speed = ParseField(format, text);
  if (speed <= Ext(0)) throw Error("La vitesse doit être supérieure à zéro");
  return speed;
}

std::string CutLine(const NumberFormat& format, Real t, Real xg, Real yg, Real xd, Real yd) {
  const std::string xgText = RealToText(format, xg);
  const std::string ygText = RealToText(format, yg);
  // Both towers at the same place, the usual case, write each number once.
  const std::string xdText = xd == xg ? xgText : RealToText(format, xd);
  const std::string ydText = yd == yg ? ygText : RealToText(format, yd);
  return "T:" + RealToText(format, t) + " XG:" + xgText + " YG:" + ygText + " XD:" + xdText +
         " YD:" + ydText;
}

Real SegmentTime(const Path& path, int k, Real speed) {
  const Ext dx = path.PointX[k] - path.PointX[k - 1];
  const Ext dy = path.PointY[k] - path.PointY[k - 1];
  const Real d = Sqrt(dx * dx + dy * dy);
  return d / speed;
}

void GenerateCutData(const Path& path, Real speed, const NumberFormat& format,
                     std::vector<std::string>& lines) {
  lines.clear();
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
