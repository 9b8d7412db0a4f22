// Profile files: airfoil coordinates (Selig and Lednicer), plain "x y" lists and ".cut" files.
//
// Whatever the file's order, a profile comes out as a closed loop running anticlockwise from
// its trailing edge (the point of largest x, the highest of them on a tie): over the upper
// side to the leading edge, back along the lower side. An airfoil's leading edge is its point
// farthest from the trailing edge; a plain shape's is its first point of smallest x. A Selig file
// "0012 / 1 0 / 0 0 / 1 -0.001" thus keeps its order, a Lednicer file is turned round on its upper
// side, and ends that meet are not repeated.
#pragma once

#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "wing/geometry.h"
#include "wing/textfile.h"

namespace filtrac::wing {

enum class ProfileKind {
  kAirfoil,  // Selig or Lednicer: split only at the trailing and leading edges
  kShape,    // a plain list or ".cut" file: also split at its corners
};

struct Profile {
  std::string name;  // the file's name line, or the file name for lists
  ProfileKind kind = ProfileKind::kAirfoil;
  Polyline points;       // closed loop as described above, in the file's units
  int leading_edge = 0;  // index of the leading edge in `points` (the trailing edge is 0)
  // More section starts, in order: corners that cutting the profile made (allowances.h).
  std::vector<int> corners = {};
  // The step the file's coordinates are rounded to, in its units: 1e-4 for a file written to
  // four decimals ("0.9500 0.0114"), so each point lies within half of it of the curve the file
  // samples. 0 when unknown: numbers written with an exponent, or to nine decimals or more.
  double rounding = 0;
};

// A profile file holds at most 16 MiB, in lines of at most 4096 bytes: a ".cut" file of a
// quarter of a million points, lines some ten times the longest the editor writes.
inline constexpr TextLimits kProfileLimits = {16u << 20, 4096};

// Reads profile text. Lines end with LF, CR LF or CR. Numbers are read with "." whatever the locale
// (and "," too in ".cut" lines, which the editor writes with the locale's separator). Empty lines
// and lines starting with "#" are skipped in plain lists. A bad line raises `Error`
// "<file_name>:<line>: <message>", for instance "aile.dat:3: nombre attendu : 'abc'"; a line or
// a field longer than 60 bytes is quoted by its start ("'1 2 3 4 5...' (4000 octets)").
// Fewer than three distinct points, or no extent in x, also fail. A read asked to stop through
// `stop` raises `Stopped` (stop.h) within a few thousand points.
Profile ParseProfile(std::string_view text, const std::string& file_name,
                     const std::stop_token& stop = {});

// Reads a regular file within `kProfileLimits`; one that cannot be read raises `Error`
// with `ReadTextFile`'s message ("<file>: Ne peut ouvrir le fichier", ...).
Profile ReadProfile(const std::filesystem::path& file, const std::stop_token& stop = {});

}  // namespace filtrac::wing
