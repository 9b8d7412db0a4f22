/*
 * Builds inputs for the wing tests and reads G-code back for them to compare. NacaCurve computes
 * an airfoil from its digits; RoundedNacaCurve passes it through decimal text, PlaceUnitCurve puts
 * unit-chord points on a face, and DenseProject writes two such curves into a ScratchFolder and
 * points a Project at them. The folder must outlive the use of that project, since its files go
 * with it. ReadGcode turns text into moves and reports a bad line as a failure of the running
 * test.
 */
#include "wingtest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>

namespace filtrac::wing::test {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::random_device random;
  path_ = fs::temp_directory_path() / ("filtrac-wing-" + std::to_string(random()));
  fs::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code error;
  // The overload with an error code does not throw on a failed removal, which would end the
  // program from a destructor; the folder is then just left behind.
  fs::remove_all(path_, error);
}

fs::path ScratchFolder::Write(const std::string& name, const std::string& text) const {
  const fs::path file = path_ / name;
  // The stream is a temporary, closed at the end of this statement, so the text is in the file
  // before its path is returned.
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Text(Point2 p) {
  char text[80];
  // 17 significant digits tell any two different doubles apart.
  std::snprintf(text, sizeof text, "%.17g %.17g", p.x, p.y);
  return text;
}

fs::path Examples() {
  return FILTRAC_EXAMPLES;
}

Polyline NacaCurve(const std::string& digits, int samples) {
  // "2412" gives m = 0.02, p = 0.4 and t = 0.12.
  const double m = (digits[0] - '0') / 100.0;
  const double p = (digits[1] - '0') / 10.0;
  const double t = std::stoi(digits.substr(2)) / 100.0;
  Polyline upper, lower;
  for (int i = 0; i <= samples; ++i) {
    // Cosine spacing crowds the samples at both ends: 4 samples give x = 0, 0.146, 0.5, 0.854 and
    // 1.
    const double x = (1 - std::cos(std::numbers::pi * i / samples)) / 2;
    const double yt = 5 * t *
                      (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x -
                       0.1015 * x * x * x * x);
    double yc = 0, slope = 0;
    // Without camber ("0012") p is 0 as well, so the test on m also keeps these divisions from
    // dividing by zero.
    if (m > 0 && x < p) {
      yc = m / (p * p) * (2 * p * x - x * x);
      slope = 2 * m / (p * p) * (p - x);
    } else if (m > 0) {
      yc = m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
      slope = 2 * m / ((1 - p) * (1 - p)) * (p - x);
    }
    const double theta = std::atan(slope);
    upper.push_back({x - yt * std::sin(theta), yc + yt * std::cos(theta)});
    lower.push_back({x + yt * std::sin(theta), yc - yt * std::cos(theta)});
  }
  Polyline curve(upper.rbegin(), upper.rend());
  // Both halves start at the leading edge (0, 0); skipping the lower one's keeps it single, for 2
  // * samples + 1 points in all.
  curve.insert(curve.end(), lower.begin() + 1, lower.end());
  return curve;
}

Project DenseProject(const ScratchFolder& folder) {
  const auto write = [&](const std::string& name, const std::string& digits, double power) {
    const Polyline curve = NacaCurve(digits, 1000);
    std::string text = "NACA " + digits + " dense\n";
    for (const Point2& p : curve) {
      char line[64];
      // Stations bunched towards the leading edge by `power`, unlike the cosine's.
      std::snprintf(line, sizeof line, "%.4f %.4f\n", std::pow(p.x, power), p.y);
      text += line;
    }
    return folder.Write(name, text).string();
  };
  Project project;
  project.folder = folder.path();
  project.root.profile = write("root.dat", "2412", 1);
  project.root.chord = 250;
  project.tip.profile = write("tip.dat", "0012", 1.5);
  project.tip.chord = 150;
  project.machine.travel_x = 600;
  project.cut.tolerance = 0.0005;
  return project;
}

Project NacaPanel() {
  Project p;
  p.folder = "/nowhere";
  p.machine.travel_x = 600;
  p.root = {"naca:2412", 250, 20, 40, 0, 0.25};
  p.tip = {"naca:0012", 150, 50, 45, -2, 0.25};
  return p;
}

Polyline RoundedNacaCurve(const std::string& digits, int points, int decimals) {
  Polyline rounded;
  // `points` counts both surfaces: 100 gives 50 samples and 101 points, the leading edge being
  // shared.
  for (const Point2& p : NacaCurve(digits, points / 2)) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f %.*f", decimals, p.x, decimals, p.y);
    Point2 q;
    std::sscanf(text, "%lf %lf", &q.x, &q.y);
    rounded.push_back(q);
  }
  return rounded;
}

Polyline PlaceUnitCurve(const Polyline& curve, const FaceSettings& face) {
  // With chord 100, pivot 0.25 and incidence 90, the point (0, 0) has dx = -25 and lands at
  // (face.x + 25, face.y + 25), straight above the pivot.
  const double a = face.incidence * std::numbers::pi / 180;
  Polyline placed;
  for (const Point2& p : curve) {
    // About the pivot, clockwise for a positive incidence (the leading edge goes up).
    const double dx = (p.x - face.pivot) * face.chord;
    const double dy = p.y * face.chord;
    placed.push_back({face.x + face.pivot * face.chord + dx * std::cos(a) + dy * std::sin(a),
                      face.y - dx * std::sin(a) + dy * std::cos(a)});
  }
  return placed;
}

std::vector<GcodeMove> ReadGcode(const std::string& text, const std::string& letters) {
  std::vector<GcodeMove> moves;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '(' || line == "%" || line == "G21 G90" || line == "G93" ||
        line == "G94" || line == "M5" || line == "M2" || line.rfind("M3", 0) == 0 ||
        line.rfind("G4 P", 0) == 0)
      continue;
    std::istringstream words(line);
    std::string word;
    words >> word;
    if (word != "G0" && word != "G1") {
      ADD_FAILURE() << "unexpected G-code line: " << line;
      continue;
    }
    GcodeMove move{{0, 0, 0, 0}, word == "G1", 0};
    for (int i = 0; i < 4; ++i) {
      words >> word;
      // A wrong letter fails the test but its number is still read, so the rest of the text is
      // checked too.
      EXPECT_EQ(word[0], letters[i]) << line;
      move.axes[i] = std::stod(word.substr(1));
    }
    if (words >> word) {
      EXPECT_EQ(word[0], 'F') << line;
      move.feed = std::stod(word.substr(1));
    }
    // In G93 (inverse time) each G1 line needs an F of its own, so a missing one counts as an
    // error here.
    EXPECT_EQ(move.cutting, move.feed > 0) << "F on the cutting moves only: " << line;
    moves.push_back(move);
  }
  return moves;
}

}  // namespace filtrac::wing::test
