// The texts of a job: ".cut" lines and SVG (G-code has gcode.h). Each takes a result whose
// `ok()` holds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "wing/engine.h"
#include "wing/project.h"

namespace filtrac::wing {

// The ".cut" lines, one a move: "T:" t " XG:" x " YG:" y " XD:" x " YD:" y by the editor's
// cut line, its numbers written with `decimal_separator`, t the editor's travel time of the
// longer face move (a move slowed for the towers: its own longer time), x and y the left (G)
// and right (D) towers. A job whose towers move alike
// gives exactly the editor's lines for the same points.
std::vector<std::string> CutLines(const WingResult& result, const Project& project,
                                  char decimal_separator = '.');

// The ".cut" file's text: every line followed by CR LF.
std::string CutText(const WingResult& result, const Project& project, char decimal_separator = '.');

// A picture of the job to scale: one user unit is a millimetre, and the size is given in
// millimetres so that it prints at scale. Above, the side view (x right, y up) over a
// millimetre grid (a darker line every 10 mm): the root and tip profiles as designed (black,
// grey dashed), the wire on the block's left and right faces (green, orange), the left and
// right towers' paths (blue, red), the moves with the wire off thin and dashed, the lead-in
// points circled. Below, the plan view (z across from the left tower plane, x down): both
// tower planes, the block and each face's chord. A legend in French names the colours.
std::string SvgText(const WingResult& result, const Project& project);

// A file that a job reads, which none of its outputs may replace.
struct JobInput {
  std::filesystem::path file;
  std::string role;  // "le projet", "le profil de l'emplanture", "le profil du saumon"
};

// The project's profile files, and the project file itself when it is given.
std::vector<JobInput> JobInputs(const Project& project,
                                const std::filesystem::path& project_file = {});

// Replaces `file` with `text` by the editor's file writer (atomically, through links, keeping
// owner and mode): a failure raises `Error` "Ne peut créer le fichier <file>" and leaves
// an existing file as it was. A `file` that is one of `inputs` (the same file once links are
// followed: same device and inode) is refused before anything is written, raising
// `Error` "Ne peut écrire naca2412.dat : c'est le profil de l'emplanture (naca2412.dat)".
void WriteOutputFile(const std::filesystem::path& file, const std::string& text,
                     const std::vector<JobInput>& inputs = {});

// For a program's start: the system locale's decimal separator, which the ".cut" text takes as
// `filtrac-cut` does ('.' when it cannot be read), and a standard output that passes CR LF
// unchanged.
char SystemDecimalSeparator();
void SetBinaryStandardOutput();

}  // namespace filtrac::wing
