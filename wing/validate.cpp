#include "wing/validate.h"

#include <cmath>
#include <set>

#include "wing/numbers.h"

namespace filtrac::wing {

namespace {

std::string Number(double v) {
  return ShortText(v);
}

class Collector {
 public:
  void Add(const std::string& section, const std::string& key, const std::string& message) {
    problems.push_back({section, key, "[" + section + "] " + key + " " + message});
  }
  void Above(const std::string& section, const std::string& key, double v, double low) {
    if (!std::isfinite(v) || !(v > low))
      Add(section, key, "doit être supérieur à " + Number(low) + " (lu : " + Number(v) + ")");
  }
  void AtLeast(const std::string& section, const std::string& key, double v, double low) {
    if (!std::isfinite(v) || !(v >= low))
      Add(section, key,
          "doit être supérieur ou égal à " + Number(low) + " (lu : " + Number(v) + ")");
  }
  void Finite(const std::string& section, const std::string& key, double v) {
    if (!std::isfinite(v)) Add(section, key, "doit être un nombre fini (lu : " + Number(v) + ")");
  }

  std::vector<ValueProblem> problems;
};

void CheckFace(Collector& c, const std::string& section, const FaceSettings& face) {
  if (face.profile.empty()) c.Add(section, "profile", "manque");
  c.Above(section, "chord", face.chord, 0);
  c.Finite(section, "x", face.x);
  c.Finite(section, "y", face.y);
  c.Finite(section, "incidence", face.incidence);
  if (std::isfinite(face.incidence) && std::abs(face.incidence) >= 90)
    c.Add(section, "incidence",
          "doit être entre -90 et 90 degrés (lu : " + Number(face.incidence) + ")");
  c.Finite(section, "pivot", face.pivot);
}

}  // namespace

std::vector<ValueProblem> ValueProblems(const Project& p) {
  Collector c;
  c.Above("machine", "tower_distance", p.machine.tower_distance, 0);
  c.Above("machine", "travel_x", p.machine.travel_x, 0);
  c.Above("machine", "travel_y", p.machine.travel_y, 0);
  c.Above("machine", "max_tower_speed", p.machine.max_tower_speed, 0);
  c.Above("machine", "safe_height", p.machine.safe_height, 0);
  c.AtLeast("block", "left", p.block.left, 0);
  c.Above("block", "width", p.block.width, 0);
  if (std::isfinite(p.block.left) && std::isfinite(p.block.width) && p.block.width > 0 &&
      std::isfinite(p.machine.tower_distance) &&
      p.block.left + p.block.width > p.machine.tower_distance)
    c.Add("block", "width",
          "met la face droite du bloc à " + Number(p.block.left + p.block.width) +
              " mm, au-delà de la tour droite ([machine] tower_distance = " +
              Number(p.machine.tower_distance) + " mm)");
  CheckFace(c, "root", p.root);
  CheckFace(c, "tip", p.tip);
  c.Above("cut", "speed", p.cut.speed, 0);
  c.AtLeast("cut", "kerf", p.cut.kerf, 0);
  if (p.cut.kerf_root) c.AtLeast("cut", "kerf_root", *p.cut.kerf_root, 0);
  if (p.cut.kerf_tip) c.AtLeast("cut", "kerf_tip", *p.cut.kerf_tip, 0);
  std::set<double> speeds;
  for (const KerfPoint& k : p.cut.kerf_model) {
    if (!std::isfinite(k.speed) || !(k.speed > 0) || !std::isfinite(k.kerf) || !(k.kerf >= 0)) {
      c.Add("cut", "kerf_model",
            "veut des paires [vitesse > 0, saignée >= 0] (lu : [" + Number(k.speed) + ", " +
                Number(k.kerf) + "])");
    } else if (!speeds.insert(k.speed).second) {
      c.Add("cut", "kerf_model", "donne deux fois la vitesse " + Number(k.speed));
    }
  }
  c.Above("cut", "lead_in", p.cut.lead_in, 0);
  c.Above("cut", "tolerance", p.cut.tolerance, 0);
  c.AtLeast("cut", "mitre_limit", p.cut.mitre_limit, 1);

  const std::string& axes = p.gcode.axes;
  const std::set<char> letters(axes.begin(), axes.end());
  bool known = axes.size() == 4 && letters.size() == 4;
  for (char letter : axes)
    known = known && std::string(kAxisLetters).find(letter) != std::string::npos;
  if (!known)
    c.Add("gcode", "axes",
          "veut quatre lettres différentes parmi " + std::string(kAxisLetters) + " (lu : \"" +
              axes + "\")");
  c.AtLeast("gcode", "heat", p.gcode.heat, 0);
  c.AtLeast("gcode", "preheat", p.gcode.preheat, 0);
  return c.problems;
}

std::vector<std::string> ProjectProblems(const Project& project) {
  std::vector<std::string> messages;
  for (const ValueProblem& problem : ValueProblems(project)) messages.push_back(problem.message);
  return messages;
}

}  // namespace filtrac::wing
