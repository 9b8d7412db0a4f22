// A wing project: the machine, the foam block, the root and tip faces, the cut and the
// G-code settings, one member per key of the project file, with the file's defaults.
//
// Lengths in millimetres, speeds in mm/s, angles in degrees, times in seconds. On each face x
// runs from the leading edge towards the trailing edge and y upwards; z runs from the left
// tower plane (0) to the right one (`tower_distance`). The block's left face is at `left`, its
// right face at `left + width`; the root is on the left face unless `mirror`.
#pragma once

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "wing/profile.h"

namespace filtrac::wing {

struct MachineSettings {
  double tower_distance = 1000;       // mm, from the left tower plane to the right one
  double travel_x = 1000;             // mm, each tower's X runs from 0 to this
  double travel_y = 500;              // mm, each tower's Y runs from 0 to this
  double max_tower_speed = 20;        // mm/s, the fastest either tower may move
  double safe_height = 150;           // mm, tower Y of the moves with the wire off
  std::optional<double> rapid_speed;  // mm/s, the towers' rapid (G0); else max_tower_speed
};

// The speed of the faster tower on the moves with the wire off (the G0 moves).
inline double RapidSpeed(const MachineSettings& machine) {
  return machine.rapid_speed.value_or(machine.max_tower_speed);
}

struct BlockSettings {
  double left = 250;   // mm, from the left tower plane to the block's left face
  double width = 500;  // mm, from the block's left face to its right face
  // The foam's section, the same on both faces, as far as these are given: x from `front` to
  // `front + length`, y from `bottom` to `bottom + height` (mm).
  std::optional<double> front;
  std::optional<double> length;  // only with `front`
  std::optional<double> bottom;
  std::optional<double> height;  // only with `bottom`
};

// One profile on its face: an airfoil's x from 0 to 1 (a plain shape's x extent) scaled to
// the chord, the leading edge at (x, y), then turned by the incidence about the pivot on the
// chord line (`PlaceProfile`).
struct FaceSettings {
  std::string profile;       // profile file, relative to the project file's folder (required)
  double chord = 0;          // mm (required, above zero)
  double x = 20;             // mm, leading edge from the tower origin (the sweep)
  double y = 30;             // mm, leading edge height (the dihedral)
  double incidence = 0;      // degrees, positive raises the leading edge
  double pivot = 0.25;       // chord fraction of the point the incidence turns about
  double thickness = 0;      // per cent of the chord, the profile's greatest; 0 keeps its own
  double trailing_edge = 0;  // mm, the least thickness of the trailing edge (reshape.h)
  std::optional<bool> smooth = {};  // read as a smooth curve (curve.h); absent: by the file's type
};

// One calibration pair of a speed-dependent kerf.
struct KerfPoint {
  double speed = 0;  // mm/s
  double kerf = 0;   // mm, full width of the melted channel at that speed
  friend bool operator==(const KerfPoint&, const KerfPoint&) = default;
};

struct CutSettings {
  double speed = 4;                   // mm/s, speed of the faster face
  double kerf = 1;                    // mm, full kerf of both faces
  std::optional<double> kerf_root;    // mm, replaces `kerf` on the root face
  std::optional<double> kerf_tip;     // mm, replaces `kerf` on the tip face
  std::vector<KerfPoint> kerf_model;  // when not empty: kerf by face speed, replaces the above
  double lead_in = 10;                // mm behind the trailing edge, at its height
  double tolerance = 0.05;            // mm, farthest a cut segment strays from the profile
  bool mirror = false;                // root on the right face (the other wing half)
  double mitre_limit = 2;             // corner point at most this many half kerfs out, else bevel
  double leading_edge_stock = 0;      // mm off the leading edge for a hardwood strip
  double trailing_edge_stock = 0;     // mm off the trailing edge for a hardwood strip
  bool stock_proportional = false;    // the tip's stock is the root's scaled by the chords
  double sheeting_top = 0;            // mm of sheet over the upper surface
  double sheeting_bottom = 0;         // mm of sheet under the lower surface
  bool slow_down = true;              // a move too fast for a tower is slowed to it; false fails
};

// A spar's slot, cut into the core on both faces (spars.h). Its position is the slot's centre
// on the chord line.
enum class SparMeasure {
  kFraction,     // "fraction": of the chord, from the leading edge
  kMillimetres,  // "mm": from the leading edge
};
enum class SparSide { kTop, kBottom };
enum class SparShape {
  kRectangular,  // "rectangular": two walls and a floor
  kV,            // "v": two walls meeting at the depth
};
enum class SparWalls {
  kSquare,    // "square": walls square to the chord line, the floor along it
  kVertical,  // "vertical": walls vertical on the face, the floor level
};

struct Spar {
  double position = 0.3;  // the root's slot centre, in `measure`
  SparMeasure measure = SparMeasure::kFraction;
  std::optional<double> tip_position;  // the tip's, in `measure`; else from `proportional`
  bool proportional = true;  // without tip_position: the same chord fraction, else the same mm
  double width = 6;          // mm, across the slot
  double depth = 6;          // mm, from the core's surface at the centre to the floor
  SparSide side = SparSide::kTop;
  SparShape shape = SparShape::kRectangular;
  SparWalls walls = SparWalls::kSquare;
};

// A wing in panels: the planform's stations, from the root out, and the panel a project cuts
// between two of its span positions (planform.h).
struct Station {
  double span = 0;       // mm from the wing's root
  double chord = 200;    // mm
  double x = 20;         // mm, leading edge from the tower origin (the sweep)
  double y = 30;         // mm, leading edge height (the dihedral)
  double incidence = 0;  // degrees, positive raises the leading edge
  std::string profile;   // as a face's: a file or a built-in airfoil (required)
};

enum class WingHalf {
  kRight,  // "right": root on the block's left face, as unmirrored
  kLeft,   // "left": the other hand, root on the right face
};

struct WingSettings {
  double from = 0;  // mm of span where the panel starts (its root)
  double to = 0;    // mm of span where it ends (its tip)
  WingHalf half = WingHalf::kRight;
};

enum class FeedMode {
  kInverseTime,     // "inverse-time": G93, F = 60 / T on every move
  kUnitsPerMinute,  // "units-per-minute": G94, F = the move's length by the controller per minute
};

// The controller the G-code is for: what length F applies to in G94, the default axes, the
// program's "%" lines.
enum class Controller {
  kGrbl,      // "grbl": F over the Euclidean length of all four axes' motion; axes XYZA
  kLinuxCnc,  // "linuxcnc": F over X Y Z's length if any moves, else U V W's, else A B C's;
              // axes XYUV, the program between "%" lines
};

struct GcodeSettings {
  Controller controller = Controller::kGrbl;
  std::string axes;  // left X, left Y, right X, right Y; none: the controller's
  FeedMode feed = FeedMode::kInverseTime;
  double heat = 0;     // S of M3; 0 writes M3 alone and leaves the wire to the machine
  double preheat = 1;  // s of G4 after M3
};

// The axis letters the G-code writes: the project's, else the controller's.
inline std::string AxisLetters(const GcodeSettings& gcode) {
  if (!gcode.axes.empty()) return gcode.axes;
  return gcode.controller == Controller::kLinuxCnc ? "XYUV" : "XYZA";
}

struct Project {
  MachineSettings machine;
  BlockSettings block;
  FaceSettings root;
  FaceSettings tip;
  CutSettings cut;
  GcodeSettings gcode;
  WingSettings wing;
  std::vector<Spar> spars;        // [[spar]], in the file's order
  std::vector<Station> stations;  // [[wing.station]]: when any, the faces come from them

  // Not keys: where relative profile paths start (the project file's folder), and the
  // file's text as read, so that saving keeps its comments, layout and unknown keys.
  std::filesystem::path folder;
  std::string source_text;
};

// A profile's path as the project gives it, made absolute from `folder` when relative.
std::filesystem::path ProfilePath(const Project& project, const FaceSettings& face);

// The profile a face names: a built-in airfoil ("naca:2412", naca.h) or the file at
// `ProfilePath`. Either may raise `Error`.
Profile ReadFaceProfile(const Project& project, const FaceSettings& face,
                        const std::stop_token& stop = {});

}  // namespace filtrac::wing
