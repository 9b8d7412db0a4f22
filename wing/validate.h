// The values that no job can have.
#pragma once

#include <string>
#include <vector>

#include "wing/project.h"

namespace filtrac::wing {

// One wrong value: its section and key, and the French message naming both,
// "[root] chord doit être supérieur à 0 (lu : -5)".
struct ValueProblem {
  std::string section;
  std::string key;
  std::string message;
};

// Every wrong value of the project, in the order of the file's keys: lengths and speeds that
// must be above zero, a block outside the towers, unknown axis letters, a kerf model with
// repeated speeds, ...
std::vector<ValueProblem> ValueProblems(const Project& project);

// Their messages alone: "[root] chord doit être supérieur à 0 (lu : -5)".
std::vector<std::string> ProjectProblems(const Project& project);

// The G-code axis letters a project may use.
constexpr const char* kAxisLetters = "XYZABCUVW";

}  // namespace filtrac::wing
