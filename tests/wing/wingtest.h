// Helpers of the wing tests: scratch folders, the NACA curves computed here on their own, and
// a reader of the G-code the engine writes.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "wing/failure.h"
#include "wing/geometry.h"
#include "wing/project.h"

namespace filtrac::wing {

// How a failure prints in a test's report: "[root] chord, point 3: message".
inline void PrintTo(const Failure& f, std::ostream* out) {
  if (f.key) *out << "[" << f.key->section << "] " << f.key->key << ", ";
  if (f.point) *out << "point " << *f.point << ", ";
  *out << f.message;
}

}  // namespace filtrac::wing

namespace filtrac::wing::test {

// A fresh folder, removed with the object.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path Write(const std::string& name, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

std::string ReadText(const std::filesystem::path& file);

// "x y" with every digit of both numbers.
std::string Text(Point2 p);

// The examples folder of the source tree.
std::filesystem::path Examples();

// A NACA four-digit airfoil sampled densely along x (upper surface from the trailing edge to
// the leading edge, then the lower one back), unit chord, the open trailing edge closed by a
// straight line: the true curve that the profile files only sample.
Polyline NacaCurve(const std::string& digits, int samples);

// A dense project, its profiles written into `folder`: a NACA 2412 root and a NACA 0012 tip of
// 2,000 points each, spaced differently and written with four decimals, cut at a tolerance of
// 0.0005 mm. The rounding keeps nearly every point of both, so every pass works through
// thousands of points.
Project DenseProject(const ScratchFolder& folder);

// A tapered panel of built-in profiles, so that no file is read: a NACA 2412 root of 250 mm and
// a NACA 0012 tip of 150 mm washed out by 2 degrees, on a machine 600 mm wide.
Project NacaPanel();

// NacaCurve(digits, points / 2) with each coordinate rounded to `decimals`, as a file written
// with that many decimals holds it (repeated points and all).
Polyline RoundedNacaCurve(const std::string& digits, int points, int decimals);

// Places unit-chord points as a project face does: scaled, turned about the pivot, moved.
Polyline PlaceUnitCurve(const Polyline& curve, const FaceSettings& face);

// One move of a G-code text: the four axes after it and whether it cuts.
struct GcodeMove {
  double axes[4];
  bool cutting;
  double feed;  // F of the line, 0 when none
};
// Reads the moves of G-code written with `letters` as its four axes; every line must be one
// of the engine's words, or the test fails.
std::vector<GcodeMove> ReadGcode(const std::string& text, const std::string& letters);

}  // namespace filtrac::wing::test
