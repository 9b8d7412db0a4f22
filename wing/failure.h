// Why a job cannot be cut, as a value: the key to change, the point of the job when there is
// one, and the French message the user reads. The window goes to the key's field from `key`,
// never from the message's text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace filtrac::wing {

// A key of the project file, by its section and name: {"root", "chord"}; a key of a list of
// tables also by its item, from 0: {"spar", "depth", 1} for the second `[[spar]]`'s depth.
struct KeyId {
  std::string section;
  std::string key;
  std::optional<std::size_t> item = std::nullopt;
  friend bool operator==(const KeyId&, const KeyId&) = default;
};

struct Failure {
  std::optional<KeyId> key;          // the key at fault; none for the job as a whole
  std::optional<std::size_t> point;  // move k is point k (home point 0); none for a value
  std::string message;  // "point 12 (profil) : tour gauche en X à -3.215 mm, hors de ..."
  friend bool operator==(const Failure&, const Failure&) = default;
};

// A failure of a key's value: "[root] chord doit être supérieur à 0 (lu : -5)".
inline Failure KeyFailure(const std::string& section, const std::string& key, std::string message) {
  return {KeyId{section, key}, std::nullopt, std::move(message)};
}

// A failure of a list item's key: {"spar", "depth", 1}.
inline Failure ItemFailure(const std::string& list, std::size_t item, const std::string& key,
                           std::string message) {
  return {KeyId{list, key, item}, std::nullopt, std::move(message)};
}

// The messages alone, in order.
inline std::vector<std::string> Messages(const std::vector<Failure>& failures) {
  std::vector<std::string> messages;
  for (const Failure& f : failures) messages.push_back(f.message);
  return messages;
}

}  // namespace filtrac::wing
