// The texts of a job: ".cut" lines, G-code, SVG. Each takes a result whose `ok()` holds.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "wing/engine.h"
#include "wing/project.h"

namespace filtrac::wing {

// The ".cut" lines, one a move: "T:" t " XG:" x " YG:" y " XD:" x " YD:" y by the editor's
// cut line, its numbers written with `decimal_separator`, t the editor's travel time of the
// longer face move, x and y the left (G) and right (D) towers. A job whose towers move alike
// gives exactly the editor's lines for the same points.
std::vector<std::string> CutLines(const WingResult& result, const Project& project,
                                  char decimal_separator = '.');

// The ".cut" file's text: every line followed by CR LF.
std::string CutText(const WingResult& result, const Project& project, char decimal_separator = '.');

// G-code for the job (see gcode.h for its layout). `title` names the project in the first
// comment, usually the project file's name.
std::string GcodeText(const WingResult& result, const Project& project, const std::string& title);

// A picture of the job to scale, in millimetres (see svg.h).
std::string SvgText(const WingResult& result, const Project& project);

// Replaces `file` with `text` by the editor's file writer (atomically, through links, keeping
// owner and mode): a failure raises `WingError` "Ne peut créer le fichier <file>" and leaves
// an existing file as it was.
void WriteOutputFile(const std::filesystem::path& file, const std::string& text);

// For a program's start: the system locale's decimal separator, which the ".cut" text takes as
// `filtrac-cut` does ('.' when it cannot be read), and a standard output that passes CR LF
// unchanged.
char SystemDecimalSeparator();
void SetBinaryStandardOutput();

}  // namespace filtrac::wing
