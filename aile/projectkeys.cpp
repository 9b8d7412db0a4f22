#include "aile/projectkeys.h"

#include <cctype>

namespace filtrac::aile {

using wing::Project;

namespace {

constexpr double kFar = 100000;  // mm: no machine reaches this

// A face's number key, the same for the root and the tip.
template <wing::FaceSettings Project::*kFace, double wing::FaceSettings::*kValue>
double* FaceNumber(Project& p) {
  return &((p.*kFace).*kValue);
}

template <wing::FaceSettings Project::*kFace>
std::vector<ProjectKey> FaceKeys(const char* section) {
  using F = wing::FaceSettings;
  using K = KeyKind;
  return {
      {section, "profile", "Profil", "", K::kProfile},
      {section, "chord", "Corde", "mm", K::kNumber, 0, kFar, 3, FaceNumber<kFace, &F::chord>},
      {section, "x", "Bord d'attaque X", "mm", K::kNumber, -kFar, kFar, 3,
       FaceNumber<kFace, &F::x>},
      {section, "y", "Bord d'attaque Y", "mm", K::kNumber, -kFar, kFar, 3,
       FaceNumber<kFace, &F::y>},
      {section, "incidence", "Calage", "°", K::kNumber, -89.999, 89.999, 3,
       FaceNumber<kFace, &F::incidence>},
      {section, "pivot", "Pivot du calage", "corde", K::kNumber, -10, 10, 4,
       FaceNumber<kFace, &F::pivot>},
  };
}

std::vector<ProjectSection> MakeSections() {
  using K = KeyKind;
  std::vector<ProjectSection> sections;
  sections.push_back(
      {"machine",
       "Machine",
       {
           {"machine", "tower_distance", "Distance entre les tours", "mm", K::kNumber, 0, kFar, 3,
            [](Project& p) { return &p.machine.tower_distance; }},
           {"machine", "travel_x", "Course X des tours", "mm", K::kNumber, 0, kFar, 3,
            [](Project& p) { return &p.machine.travel_x; }},
           {"machine", "travel_y", "Course Y des tours", "mm", K::kNumber, 0, kFar, 3,
            [](Project& p) { return &p.machine.travel_y; }},
           {"machine", "max_tower_speed", "Vitesse maximale des tours", "mm/s", K::kNumber, 0, 1000,
            3, [](Project& p) { return &p.machine.max_tower_speed; }},
           {"machine", "safe_height", "Hauteur de dégagement", "mm", K::kNumber, 0, kFar, 3,
            [](Project& p) { return &p.machine.safe_height; }},
       }});
  sections.push_back({"block",
                      "Bloc",
                      {
                          {"block", "left", "Face gauche du bloc", "mm", K::kNumber, 0, kFar, 3,
                           [](Project& p) { return &p.block.left; }},
                          {"block", "width", "Largeur du bloc", "mm", K::kNumber, 0, kFar, 3,
                           [](Project& p) { return &p.block.width; }},
                      }});
  sections.push_back({"root", "Emplanture", FaceKeys<&Project::root>("root")});
  sections.push_back({"tip", "Saumon", FaceKeys<&Project::tip>("tip")});
  sections.push_back(
      {"cut",
       "Découpe",
       {
           {"cut", "speed", "Vitesse de coupe", "mm/s", K::kNumber, 0, 1000, 3,
            [](Project& p) { return &p.cut.speed; }},
           {"cut", "kerf", "Saignée", "mm", K::kNumber, 0, 100, 3,
            [](Project& p) { return &p.cut.kerf; }},
           {"cut", "kerf_root", "Saignée à l'emplanture", "mm", K::kOptionalKerf, 0, 100},
           {"cut", "kerf_tip", "Saignée au saumon", "mm", K::kOptionalKerf, 0, 100},
           {"cut", "kerf_model", "Saignée selon la vitesse", "mm/s mm", K::kKerfModel},
           {"cut", "lead_in", "Entrée", "mm", K::kNumber, 0, kFar, 3,
            [](Project& p) { return &p.cut.lead_in; }},
           {"cut", "tolerance", "Tolérance", "mm", K::kNumber, 0, 100, 3,
            [](Project& p) { return &p.cut.tolerance; }},
           {"cut", "mirror", "Miroir (emplanture à droite)", "", K::kBool},
           {"cut", "mitre_limit", "Limite des angles vifs", "demi-saignées", K::kNumber, 1, 1000, 3,
            [](Project& p) { return &p.cut.mitre_limit; }},
       }});
  sections.push_back({"gcode",
                      "G-code",
                      {
                          {"gcode", "axes", "Axes", "", K::kAxes},
                          {"gcode", "feed", "Avance", "", K::kFeed},
                          {"gcode", "heat", "Chauffe (S de M3)", "", K::kNumber, 0, kFar, 3,
                           [](Project& p) { return &p.gcode.heat; }},
                          {"gcode", "preheat", "Préchauffage", "s", K::kNumber, 0, 3600, 3,
                           [](Project& p) { return &p.gcode.preheat; }},
                      }});
  return sections;
}

}  // namespace

const std::vector<ProjectSection>& ProjectSections() {
  static const std::vector<ProjectSection> sections = MakeSections();
  return sections;
}

std::string KeyTag(const char* section, const char* key) {
  return std::string("[") + section + "] " + key;
}

const ProjectKey* KeyOfMessage(const std::string& message) {
  const ProjectKey* found = nullptr;
  std::size_t found_at = std::string::npos;
  for (const ProjectSection& section : ProjectSections()) {
    for (const ProjectKey& key : section.keys) {
      const std::string tag = KeyTag(key.section, key.key);
      for (std::size_t at = message.find(tag); at != std::string::npos;
           at = message.find(tag, at + 1)) {
        const std::size_t end = at + tag.size();
        const bool longer =
            end < message.size() &&
            (std::isalnum(static_cast<unsigned char>(message[end])) || message[end] == '_');
        if (longer) continue;
        if (at < found_at) {
          found = &key;
          found_at = at;
        }
        break;
      }
    }
  }
  return found;
}

std::string FieldOfKey(const ProjectKey& key) {
  for (const ProjectSection& section : ProjectSections())
    if (section.name == std::string(key.section))
      return std::string(section.title) + ", " + key.label;
  return {};
}

std::string FieldOfMessage(const std::string& message) {
  const ProjectKey* key = KeyOfMessage(message);
  return key == nullptr ? std::string() : FieldOfKey(*key);
}

wing::FaceSettings& Face(Project& project, const std::string& section) {
  return section == "tip" ? project.tip : project.root;
}

const wing::FaceSettings& Face(const Project& project, const std::string& section) {
  return section == "tip" ? project.tip : project.root;
}

}  // namespace filtrac::aile
