#include "wing/naca.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "errors/error.h"

namespace filtrac::wing {

namespace {

struct Section {
  std::string digits;
  bool closed = false;
  double thickness = 0;  // chord fraction
  // Four digits: the camber and its chord position. Five: the mean line's peak r and its
  // factor k1, from the published table for a design lift of 0.3, scaled to the section's.
  double camber = 0, position = 0;
  double r = 0, k1 = 0;
};

int Digit(char c) {
  return c - '0';
}

std::optional<Section> Parse(std::string_view text) {
  if (!text.starts_with(kBuiltInPrefix)) return std::nullopt;
  Section s;
  std::string_view rest = text.substr(kBuiltInPrefix.size());
  if (rest.ends_with(kClosedSuffix)) {
    s.closed = true;
    rest.remove_suffix(kClosedSuffix.size());
  }
  if (rest.size() != 4 && rest.size() != 5) return std::nullopt;
  for (const char c : rest)
    if (c < '0' || c > '9') return std::nullopt;
  s.digits = std::string(rest);
  s.thickness = std::stoi(s.digits.substr(s.digits.size() - 2)) / 100.0;
  if (s.thickness == 0) return std::nullopt;
  if (s.digits.size() == 4) {
    s.camber = Digit(s.digits[0]) / 100.0;
    s.position = Digit(s.digits[1]) / 10.0;
    // A camber needs its position inside the chord; no camber needs no position.
    if ((s.camber > 0) != (s.position > 0)) return std::nullopt;
    return s;
  }
  // The normal mean lines 210 to 250 (Abbott and von Doenhoff), design lift 0.3.
  constexpr double kR[] = {0.0580, 0.1260, 0.2025, 0.2900, 0.3910};
  constexpr double kK1[] = {361.400, 51.640, 15.957, 6.643, 3.230};
  const int peak = Digit(s.digits[1]);
  if (peak < 1 || peak > 5 || s.digits[2] != '0') return std::nullopt;
  s.r = kR[peak - 1];
  s.k1 = kK1[peak - 1] * (0.15 * Digit(s.digits[0])) / 0.3;
  return s;
}

double HalfThickness(const Section& s, double x) {
  const double last = s.closed ? -0.1036 : -0.1015;
  return 5 * s.thickness *
         (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x +
          last * x * x * x * x);
}

// The mean line's height and slope at x.
std::pair<double, double> MeanLine(const Section& s, double x) {
  if (s.digits.size() == 5) {
    const double r = s.r, k = s.k1 / 6;
    if (x < r)
      return {k * (x * x * x - 3 * r * x * x + r * r * (3 - r) * x),
              k * (3 * x * x - 6 * r * x + r * r * (3 - r))};
    return {k * r * r * r * (1 - x), -k * r * r * r};
  }
  const double m = s.camber, p = s.position;
  if (m == 0) return {0, 0};
  if (x < p) return {m / (p * p) * (2 * p * x - x * x), 2 * m / (p * p) * (p - x)};
  const double q = (1 - p) * (1 - p);
  return {m / q * (1 - 2 * p + 2 * p * x - x * x), 2 * m / q * (p - x)};
}

}  // namespace

bool IsBuiltInProfile(std::string_view profile) {
  return profile.starts_with(kBuiltInPrefix);
}

Profile NacaProfile(std::string_view profile, int samples) {
  const std::optional<Section> s = Parse(profile);
  if (!s)
    throw Error(std::string(profile) +
                " : profil NACA inconnu (4 ou 5 chiffres, comme naca:2412 ou naca:23012, "
                "suivis de :closed pour un bord de fuite fermé)");
  Polyline upper, lower;
  for (int i = 0; i <= samples; ++i) {
    const double x = (1 - std::cos(std::numbers::pi * i / samples)) / 2;
    const double yt = HalfThickness(*s, x);
    const auto [yc, slope] = MeanLine(*s, x);
    const double theta = std::atan(slope);
    upper.push_back({x - yt * std::sin(theta), yc + yt * std::cos(theta)});
    lower.push_back({x + yt * std::sin(theta), yc - yt * std::cos(theta)});
  }
  Profile result;
  result.name = "NACA " + s->digits + (s->closed ? " fermé" : "");
  result.kind = ProfileKind::kAirfoil;
  result.points.assign(upper.rbegin(), upper.rend());
  // A closed trailing edge is one point, not repeated at the end of the loop.
  result.points.insert(result.points.end(), lower.begin() + 1, lower.end() - (s->closed ? 1 : 0));
  // The leading edge as a file's reader finds it: the point farthest from the trailing edge
  // (on a cambered section a point just before x = 0 on the upper surface).
  for (int i = 1; i < static_cast<int>(result.points.size()); ++i)
    if (Distance(result.points[i], result.points[0]) >
        Distance(result.points[result.leading_edge], result.points[0]))
      result.leading_edge = i;
  return result;
}

}  // namespace filtrac::wing
