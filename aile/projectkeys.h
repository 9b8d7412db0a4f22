// The keys of a wing project as the window shows them: the file's sections in the file's
// order, each key with its French label, its unit and the range its field accepts.
//
// The ranges are the values a user may type; the file may hold others, which the checks
// report. Numbers that must be above zero start their range at 0 so that a project that
// still lacks them shows 0 rather than a value it does not have.
#pragma once

#include <string>
#include <vector>

#include "wing/project.h"

namespace filtrac::aile {

enum class KeyKind {
  kNumber,        // a plain number
  kOptionalKerf,  // a number that may be absent (then `[cut] kerf` holds)
  kProfile,       // a profile file's path
  kBool,
  kKerfModel,  // [speed, kerf] pairs
  kAxes,       // four G-code axis letters
  kFeed,       // the G-code feed mode
};

struct ProjectKey {
  const char* section;  // "machine", as in the file
  const char* key;      // "tower_distance", as in the file
  const char* label;    // "Distance entre les tours"
  const char* unit;     // "mm", "" for none
  KeyKind kind = KeyKind::kNumber;
  double minimum = 0;
  double maximum = 0;
  int decimals = 3;
  double* (*number)(wing::Project&) = nullptr;  // kNumber
};

struct ProjectSection {
  const char* name;   // "root", as in the file
  const char* title;  // "Emplanture", as the window groups the keys
  std::vector<ProjectKey> keys;
};

// Every section with every key, in the file's order.
const std::vector<ProjectSection>& ProjectSections();

// The key's "[section] key" tag, as the engine's messages name it.
std::string KeyTag(const char* section, const char* key);

// The key a message names ("[root] chord doit ..." gives root's chord), or none. When it
// names several, the first; "[cut] kerf_root" is never taken for "[cut] kerf".
const ProjectKey* KeyOfMessage(const std::string& message);

// Where the window shows a key ("Emplanture, Corde" for root's chord).
std::string FieldOfKey(const ProjectKey& key);

// Where the window shows the key that a message names ("[root] chord" gives
// "Emplanture, Corde"), or "" when the message names none.
std::string FieldOfMessage(const std::string& message);

// The face a section holds ("root" or "tip"), for its profile key.
wing::FaceSettings& Face(wing::Project& project, const std::string& section);
const wing::FaceSettings& Face(const wing::Project& project, const std::string& section);

}  // namespace filtrac::aile
