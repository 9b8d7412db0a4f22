// Reading a whole text file, for the profile and project readers.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace filtrac::wing {

// The file's bytes. A file that cannot be opened (or a folder) raises `Failure`
// "<file>: Ne peut ouvrir le fichier", a failed read "<file>: Ne peut lire le fichier".
template <typename Failure>
std::string ReadTextFile(const std::filesystem::path& file) {
  std::error_code error;
  std::ifstream in;
  if (!std::filesystem::is_directory(file, error)) in.open(file, std::ios::binary);
  if (!in.is_open()) throw Failure(file.string() + ": Ne peut ouvrir le fichier");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw Failure(file.string() + ": Ne peut lire le fichier");
  return text.str();
}

}  // namespace filtrac::wing
