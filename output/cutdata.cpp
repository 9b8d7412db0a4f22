#include "output/cutdata.h"

#include "editor/errors.h"
#include "editor/numbertext.h"

namespace filtrac {

Real ParseSpeed(const std::string& text) {
  const Real speed = ParseField(text);
  if (speed <= Ext(0)) throw Error("La vitesse doit être supérieure à zéro");
  return speed;
}

std::string CutLine(const EditorState& state, int k, Real speed) {
  const Ext dx = state.PointX[k] - state.PointX[k - 1];
  const Ext dy = state.PointY[k] - state.PointY[k - 1];
  const Real d = Sqrt(dx * dx + dy * dy);
  const Real t = d / speed;
  const std::string x = RealToText(state.PointX[k]);
  const std::string y = RealToText(state.PointY[k]);
  return "T:" + RealToText(t) + " XG:" + x + " YG:" + y + " XD:" + x + " YD:" + y;
}

std::vector<std::string> GenerateCutData(const EditorState& state, Real speed) {
  std::vector<std::string> lines;
  for (int k = 1; k <= state.LastPoint; ++k) lines.push_back(CutLine(state, k, speed));
  return lines;
}

}  // namespace filtrac
