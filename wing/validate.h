// The values that no job can have.
#pragma once

#include <string>
#include <vector>

#include "wing/failure.h"
#include "wing/project.h"

namespace filtrac::wing {

// Every wrong value of the project, in the order of the file's keys, each naming its key:
// each number outside its key's range (schema.h), then what the keys' own checks below find;
// "[root] chord doit être supérieur à 0 (lu : -5)". Keys out of force are not checked. These
// are the job's failures, not the file's: a file reads whatever values the designer can
// enter.
std::vector<Failure> ProjectProblems(const Project& project);

// The checks that keys name beyond their range; each appends its messages' text after
// "[section] key ". The block's right face within the towers:
void CheckBlockWithinTowers(const Project& project, std::vector<std::string>& problems);
// Pairs [speed > 0, kerf >= 0], no speed twice:
void CheckKerfModel(const Project& project, std::vector<std::string>& problems);
// None (the controller's), or four different letters of `kAxisLetters`:
void CheckAxisLetters(const Project& project, std::vector<std::string>& problems);

// The G-code axis letters a project may use.
constexpr const char* kAxisLetters = "XYZABCUVW";

}  // namespace filtrac::wing
