// The one place where the wing engine meets the editor's code: its number format, its cut
// line and travel time, and its file writer.
#include <algorithm>

#include "editor/path.h"
#include "errors/error.h"
#include "files/filewriter.h"
#include "numbers/errors.h"
#include "numbers/numberformat.h"
#include "numbers/real.h"
#include "output/cutdata.h"
#include "output/cutfile.h"
#include "wing/writers.h"

namespace filtrac::wing {

namespace {

Real Stored(double v) {
  return Ext(static_cast<long double>(v));
}

}  // namespace

std::vector<std::string> CutLines(const WingResult& result, const Project& project,
                                  char decimal_separator) {
  const NumberFormat format{decimal_separator};
  const Real speed = Stored(project.cut.speed);
  // Each face as a path from home, so that a move's time is the editor's travel time of the
  // longer face move.
  Path left, right;
  left.LastPoint = right.LastPoint = 0;
  for (const Move& move : result.moves) {
    left.Append(Stored(move.left_face.x), Stored(move.left_face.y));
    right.Append(Stored(move.right_face.x), Stored(move.right_face.y));
  }
  std::vector<std::string> lines;
  for (int k = 1; k <= left.LastPoint; ++k) {
    const Move& move = result.moves[k - 1];
    const Real left_time = SegmentTime(left, k, speed);
    const Real right_time = SegmentTime(right, k, speed);
    Real t = left_time.value() >= right_time.value() ? left_time : right_time;
    // A move slowed for the towers keeps its slowed time.
    if (move.slowed > 0 && move.time > t.value()) t = Stored(move.time);
    lines.push_back(CutLine(format, t, Stored(move.left_tower.x), Stored(move.left_tower.y),
                            Stored(move.right_tower.x), Stored(move.right_tower.y)));
  }
  return lines;
}

std::string CutText(const WingResult& result, const Project& project, char decimal_separator) {
  return CutFileText(CutLines(result, project, decimal_separator));
}

std::vector<JobInput> JobInputs(const Project& project, const std::filesystem::path& project_file) {
  std::vector<JobInput> inputs;
  if (!project_file.empty()) inputs.push_back({project_file, "le projet"});
  if (!project.root.profile.empty())
    inputs.push_back({ProfilePath(project, project.root), "le profil de l'emplanture"});
  if (!project.tip.profile.empty())
    inputs.push_back({ProfilePath(project, project.tip), "le profil du saumon"});
  return inputs;
}

void WriteOutputFile(const std::filesystem::path& file, const std::string& text,
                     const std::vector<JobInput>& inputs) {
  for (const JobInput& input : inputs) {
    std::error_code error;  // a file missing on either side is no other one
    if (std::filesystem::equivalent(file, input.file, error))
      throw Error("Ne peut écrire " + file.string() + " : c'est " + input.role + " (" +
                  input.file.string() + ")");
  }
  if (!system::ReplaceFileContents(file, text)) throw Error(FileCreateError(file.string()).what());
}

char SystemDecimalSeparator() {
  return SystemNumberFormat().decimalSeparator;
}

void SetBinaryStandardOutput() {
  system::SetBinaryStdout();
}

}  // namespace filtrac::wing
